#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One stage of a lesson: its target template, time limit, posts and the wait between targets.
class ShootingTargetData : public engine::Asset {
    GT_TYPE(ShootingTargetData, engine::Asset)
public:
    struct MovingTarget {
        GT_RECORD(MovingTarget)
    public:
        glm::vec3 startPost{0};
        glm::vec3 endPost{0};  // only X is used
        float duration = 1;
    };

    engine::TemplateRef TargetTemplate;
    std::string Instruction;
    float MaxTime = 0;
    std::vector<glm::vec3> normalPosts;
    std::vector<MovingTarget> movingPosts;
    float MinInterval = 0;
    float MaxInverval = 0;

    const std::vector<glm::vec3>& NormalPosts() const { return normalPosts; }
    const std::vector<MovingTarget>& MovingPosts() const { return movingPosts; }
    int NumberOfTarget() const { return static_cast<int>(normalPosts.size() + movingPosts.size()); }
    // "field: why" for data a stage cannot run with; empty when usable.
    std::string Problem() const;
};
