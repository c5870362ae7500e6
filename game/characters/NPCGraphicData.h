#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "game/characters/CharacterSoundKeyData.h"

// One NPC look (skin). Only what the NPC sounds read for now: the look's id and its sound keys.
class NPCGraphicData : public engine::Asset {
    GT_TYPE(NPCGraphicData, engine::Asset)
public:
    std::string AvatarID;
    std::shared_ptr<CharacterSoundKeyData> characterSoundKey;
};
