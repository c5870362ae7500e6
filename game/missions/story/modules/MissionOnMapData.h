#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One mission of the alternative scene loader: the additive scene it plays in and the walking
// mesh that scene needs.
class MissionOnMapData : public engine::Asset {
    GT_TYPE(MissionOnMapData, engine::Asset)
public:
    std::string _missionID;
    std::string _missionNameScene;
    // Address of the navigation mesh file; empty keeps the current mesh.
    std::string _textAsset;
};
