#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/characters/CrowdType.h"

struct CrowdSetting {
    GT_RECORD(CrowdSetting)
public:
    CrowdType Type = CrowdType::RANDOM;
    // Clip addresses.
    std::vector<std::string> Clips;
};

// Crowd idle clips by crowd type and sex; the pedestrian skins play them.
class CrowdAnimAsset : public engine::Asset {
    GT_TYPE(CrowdAnimAsset, engine::Asset)
public:
    std::vector<CrowdSetting> Groups;
    std::vector<CrowdSetting> FemaleGroups;

    // The first setting of that type, or null.
    const CrowdSetting* GetCrowd(CrowdType type, bool isFemale) const;
    std::string CheckLoaded() const override;
};
