#include "game/characters/NPCGraphicData.h"

GT_DEFINE_TYPE(NPCGraphicData, "NPCGraphicData") {
    t.Field("AvatarID", &NPCGraphicData::AvatarID)
        .Field("characterSoundKey", &NPCGraphicData::characterSoundKey)
        .Field("Graphic", &NPCGraphicData::Graphic);
}
