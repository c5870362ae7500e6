/*
 * Registers the abstract attribute type by name, with no fields.
 */
#include "game/npc/NPCAttribute.h"

GT_DEFINE_TYPE(NPCAttribute, "NPCAttribute") {}
