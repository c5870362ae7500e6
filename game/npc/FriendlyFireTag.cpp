/*
 * Registers tagId, the tag's one field, under its name.
 */
#include "game/npc/FriendlyFireTag.h"

GT_DEFINE_TYPE(FriendlyFireTag, "FriendlyFireTag") {
    t.Field("tagId", &FriendlyFireTag::tagId);
}
