/*
 * Binds every field of an NPC look to a text name for the type system; the look is pure data. A
 * field added to the class also needs an entry here to be known by name.
 */
#include "game/characters/NPCGraphicData.h"

GT_DEFINE_TYPE(NPCGraphicData, "NPCGraphicData") {
    t.Field("AvatarID", &NPCGraphicData::AvatarID)
        .Field("characterSoundKey", &NPCGraphicData::characterSoundKey)
        .Field("Graphic", &NPCGraphicData::Graphic)
        .Field("RuntimeID", &NPCGraphicData::RuntimeID)
        .Field("IsFemale", &NPCGraphicData::IsFemale)
        .Field("skinColor", &NPCGraphicData::skinColor)
        .Field("palette", &NPCGraphicData::palette)
        .Field("shirtColor", &NPCGraphicData::shirtColor)
        .Field("trousersColor", &NPCGraphicData::trousersColor)
        .Field("hairColor", &NPCGraphicData::hairColor);
}
