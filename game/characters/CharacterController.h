#pragma once
#include "game/framework/CharacterComponent.h"

// The movement component of every character. So far only its enable switch.
class CharacterController : public CharacterComponent {
    GT_TYPE(CharacterController, CharacterComponent)
public:
    // The kinematic movement component and its capsule follow once physics exists.
    void EnableComponent(bool isEnable) override { isInternalUpdate = isEnable; }
};
