#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "game/framework/audio/SoundItem.h"

// The game's library sounds, by address of each entry.
class SoundLibraryData : public engine::Asset {
    GT_TYPE(SoundLibraryData, engine::Asset)
public:
    std::vector<std::shared_ptr<SoundItem>> ItemList;
};
