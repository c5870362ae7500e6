#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/characters/NPCGraphicData.h"

// Every NPC look of the game.
class NPCGraphicDataLibrary : public engine::Asset {
    GT_TYPE(NPCGraphicDataLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<NPCGraphicData>> data;

    const std::vector<std::shared_ptr<NPCGraphicData>>& Data() const { return data; }

    // The fall sound key of the first look with that avatar id; empty when there is none, or
    // when that look has no sound keys.
    std::string helperGetKeyFallNPC(const std::string& idNPC) const;
};
