#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/minigames/host/MiniGameData.h"

class MiniGameLibrary : public engine::Asset {
    GT_TYPE(MiniGameLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<MiniGameData>> datas;

    // The first entry with that id; null when none.
    bool TryGetMiniGame(const std::string& id, MiniGameData*& data) const;
    // Entries without an id or a template, and later duplicates, are reported here.
    void OnLoaded() override;
};
