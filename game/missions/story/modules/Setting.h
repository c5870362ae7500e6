#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// The scene names the result tables' context keeps.
class Setting : public engine::Asset {
    GT_TYPE(Setting, engine::Asset)
public:
    std::string MainScene;
    std::string GameplayScene;
    std::string TrafficOffline;
};
