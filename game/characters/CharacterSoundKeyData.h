#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// A character's sound ids; an empty id means silence.
class CharacterSoundKeyData : public engine::Asset {
    GT_TYPE(CharacterSoundKeyData, engine::Asset)
public:
    std::vector<std::string> moveKey;
    std::vector<std::string> hitKeys;
    std::string deadKey;
    std::string openDoorKey;
    std::string closeDoorKey;
    std::string fallKey;
    std::string endJumpKey;
};
