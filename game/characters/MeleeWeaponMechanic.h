#pragma once
#include "game/characters/HandWeaponMechanic.h"

// A melee weapon hits exactly like the hand.
class MeleeWeaponMechanic : public HandWeaponMechanic {
    GT_TYPE(MeleeWeaponMechanic, HandWeaponMechanic)
};
