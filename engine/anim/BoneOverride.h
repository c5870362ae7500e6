#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

struct BoneRotation {
    GT_RECORD(BoneRotation)
public:
    Ref<Transform> bone;
    glm::vec3 rotation{0};  // local, Euler degrees
};

// Local rotations written over the animated pose right after the players (a hand's grip, a
// finger pose), blended by weight.
class BoneOverride : public Component {
    GT_TYPE(BoneOverride, Component)
public:
    std::vector<BoneRotation> bones;
    float weight = 1;

    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
