#pragma once
#include "engine/core/Component.h"

// Base of every logic component of a person.
class CharacterComponent : public engine::Component {
    GT_TYPE(CharacterComponent, engine::Component)
public:
    // When false the component skips its own per-frame (or per-physics-step) logic.
    bool isInternalUpdate = true;

    // The character's control flags switch its movement component through this; the movement
    // controller overrides it to switch its physics as well.
    virtual void EnableComponent(bool isEnable) { isInternalUpdate = isEnable; }
};
