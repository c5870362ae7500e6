#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "game/characters/CharacterSoundKeyData.h"

// One NPC look (skin): its id, its sound keys and the seated driver graphic of the look.
class NPCGraphicData : public engine::Asset {
    GT_TYPE(NPCGraphicData, engine::Asset)
public:
    std::string AvatarID;
    // The numeric id pedestrian records carry.
    int RuntimeID = 0;
    // Which of an agent's two rigs wears the look.
    bool IsFemale = false;
    // The outfit the mannequin rigs are dressed in.
    engine::Color skinColor{0.87f, 0.72f, 0.6f, 1};
    engine::Color shirtColor{0.2f, 0.35f, 0.7f, 1};
    engine::Color trousersColor{0.2f, 0.2f, 0.25f, 1};
    engine::Color hairColor{0.25f, 0.15f, 0.08f, 1};
    // The same colours as a palette texture, for the skinned pedestrian bodies.
    std::string palette;
    std::shared_ptr<CharacterSoundKeyData> characterSoundKey;
    engine::TemplateRef Graphic;
};
