#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/characters/CrowdType.h"

// One authored crowd slot: who stands there, in which brain state, where and how.
struct PedestrianInfoData {
    GT_RECORD(PedestrianInfoData)
public:
    // The skin's RuntimeID; -1 when the skin was not resolved at authoring time.
    int GraphicIndex = -1;
    int InitStateIndex = 0;
    glm::vec3 Position{0};
    glm::quat Rotation{1, 0, 0, 0};
    ::CrowdType CrowdType = ::CrowdType::RANDOM;
};

struct CrowdAreaSetting {
    GT_RECORD(CrowdAreaSetting)
public:
    std::vector<PedestrianInfoData> PedestrianData;
};

// Crowds authored slot by slot (talking groups, bodyguards, idlers) instead of spread along paths.
class PedestrianCrowdAreaSetting : public engine::Asset {
    GT_TYPE(PedestrianCrowdAreaSetting, engine::Asset)
public:
    std::vector<CrowdAreaSetting> Crowds;
    int checkRuntime = 0;
    // A destination streams its crowd with these radii; the city's walkers keep their own.
    float activeDistance = 30;
    float closeDistance = 50;

    // Authoring checks: one error line per matching slot.
    void ValidateFile() const;
    void HasThisID() const;
    std::string CheckLoaded() const override;
};
