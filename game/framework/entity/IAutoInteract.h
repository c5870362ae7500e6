#pragma once

class Interactor;

// What a walk-in trigger (AutoInteractive) starts: the implementer decides whether the
// interactor qualifies.
class IAutoInteract {
public:
    virtual ~IAutoInteract() = default;
    virtual void OnInteract(Interactor* interactor) = 0;
};
