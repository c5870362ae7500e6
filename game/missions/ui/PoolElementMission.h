#pragma once
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Copies of a list row; hidden rows are handed out again, never destroyed. Serves the mission,
// task and shop item rows alike.
struct PoolElementMission {
    GT_RECORD(PoolElementMission)
public:
    std::vector<engine::Ref<engine::GameObject>> ListObjects;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Transform> Parent;

    // The given template does not replace obj.
    void CreatePooling(engine::GameObject* templateRow, int amount);
    // Inactive; the caller activates it.
    engine::GameObject* GetPooledObject();
};
