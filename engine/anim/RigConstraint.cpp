/*
 * Exposes the constraints' common blend weight as a field and clamps it in SetWeight.
 */
#include "engine/anim/RigConstraint.h"

#include <algorithm>

namespace engine {

GT_DEFINE_TYPE(RigConstraint, "RigConstraint") {
    t.Field("weight", &RigConstraint::weight);
}

void RigConstraint::SetWeight(float w) {
    weight = std::clamp(w, 0.0f, 1.0f);
}

}  // namespace engine
