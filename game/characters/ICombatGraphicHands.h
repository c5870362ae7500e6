#pragma once

namespace engine {
class Transform;
}

// The hands of a character's combat presentation: the weapon goes in the right hand, punches come
// from either. Implemented by the combat graphic of the character's model.
class ICombatGraphicHands {
public:
    virtual ~ICombatGraphicHands() = default;
    virtual engine::Transform* LHand() const = 0;
    virtual engine::Transform* RHand() const = 0;
};
