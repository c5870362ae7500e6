#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {
class AnimatorController;
}

// One display person: its skin, its place and the pose its controller holds.
struct PedestrianExhibitionData {
    GT_RECORD(PedestrianExhibitionData)
public:
    int GraphicIndex = 0;
    glm::vec3 Position{0};
    glm::quat Rotation{1, 0, 0, 0};
    std::shared_ptr<engine::AnimatorController> TargetController;
};

// The motionless people of a shop window.
class ExhibitionData : public engine::Asset {
    GT_TYPE(ExhibitionData, engine::Asset)
public:
    std::vector<PedestrianExhibitionData> People;
};
