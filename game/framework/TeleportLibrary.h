/*
 * An asset holding shared teleport entries; the list may contain nulls and repeated ids, which
 * TeleportManager handles at start.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "game/framework/TeleportData.h"

class TeleportLibrary : public engine::Asset {
    GT_TYPE(TeleportLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<TeleportData>> datas;
};
