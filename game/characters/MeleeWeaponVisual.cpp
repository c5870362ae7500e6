/*
 * Registers the melee visual type, which adds no behaviour or fields.
 */
#include "game/characters/MeleeWeaponVisual.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(MeleeWeaponVisual, "MeleeWeaponVisual") {}
