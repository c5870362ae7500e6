#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Orders transforms by distance to a target, farthest first under an ascending sort.
class TransformComparer {
public:
    explicit TransformComparer(engine::Transform* target) : Target(target) {}

    // 1 when x is nearer to the target, -1 when farther, 0 when equal.
    int Compare(const engine::Transform* x, const engine::Transform* y) const;
    // For std::sort: x before y when x is farther.
    bool operator()(const engine::Transform* x, const engine::Transform* y) const {
        return Compare(x, y) < 0;
    }

    engine::Ref<engine::Transform> Target;
};
