#pragma once
#include "engine/core/Component.h"

// Companion of the ragdoll controller on a character's graphic; it carries no behaviour.
class CharacterRagdollControllerGraphic : public engine::Component {
    GT_TYPE(CharacterRagdollControllerGraphic, engine::Component)
};
