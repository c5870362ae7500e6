#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// Lists the colliders of the active direct children of one parent, for mission modules that
// need a scene's targets.
class GetAllColliderContronller : public engine::Component {
    GT_TYPE(GetAllColliderContronller, engine::Component)
public:
    static GetAllColliderContronller* Instance();

    engine::Ref<engine::GameObject> ParentCollider;
    std::vector<engine::Ref<engine::Collider>> Colliders;

    // Rebuilt on every call: one entry per child whose own flag is on, in child order; an empty
    // entry for a child without a collider.
    const std::vector<engine::Ref<engine::Collider>>& listColliderTarget();
};
