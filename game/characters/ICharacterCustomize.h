#pragma once

// The outfit applier of a character's model.
class ICharacterCustomize {
public:
    virtual ~ICharacterCustomize() = default;
    // Re-applies the worn items and hair stored in the current saved profile.
    virtual void LoadCurrentProfile() = 0;
};
