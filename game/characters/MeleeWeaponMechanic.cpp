/*
 * Registers the melee mechanic type; its attack is inherited from HandWeaponMechanic unchanged.
 */
#include "game/characters/MeleeWeaponMechanic.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(MeleeWeaponMechanic, "MeleeWeaponMechanic") {}
