#pragma once
#include "engine/core/Component.h"
#include "game/framework/entity/IAutoInteract.h"

// The range's walk-in trigger: the local player entering opens the lesson screen.
class ShootingInteractive : public engine::Component, public IAutoInteract {
    GT_TYPE(ShootingInteractive, engine::Component)
public:
    static constexpr const char* kClosedMessage = "The shooting range is closed!";
    void OnInteract(Interactor* interactor) override;
};
