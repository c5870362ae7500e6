/*
 * Registers the component type with no fields to load or save.
 */
#include "game/characters/CharacterRagdollControllerGraphic.h"

GT_DEFINE_TYPE(CharacterRagdollControllerGraphic, "CharacterRagdollControllerGraphic") {}
