#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of the constraints a RigBuilder solves after LateUpdate, on the animated pose.
class RigConstraint : public Component {
    GT_TYPE(RigConstraint, Component)
public:
    // 0 leaves the pose as animated, 1 applies the constraint fully.
    float weight = 1;

    float GetWeight() const { return weight; }
    void SetWeight(float w);
    virtual void Solve() = 0;
};

}  // namespace engine
