#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/characters/CharacterSoundKeyData.h"

// One NPC look (skin): its id, its sound keys and the seated driver graphic of the look.
class NPCGraphicData : public engine::Asset {
    GT_TYPE(NPCGraphicData, engine::Asset)
public:
    std::string AvatarID;
    std::shared_ptr<CharacterSoundKeyData> characterSoundKey;
    engine::TemplateRef Graphic;
};
