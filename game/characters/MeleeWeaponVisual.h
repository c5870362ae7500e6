#pragma once
#include "engine/core/Component.h"

// The visual slot of a melee weapon template; it presents nothing.
class MeleeWeaponVisual : public engine::Component {
    GT_TYPE(MeleeWeaponVisual, engine::Component)
};
