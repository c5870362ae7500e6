/*
 * Refuses all damage, so the points change here only when Initialize refills them.
 */
#include "game/world/props/HardObjectHealth.h"

#include "engine/core/GameObject.h"
#include "game/world/props/HardObject.h"

GT_DEFINE_TYPE(HardObjectHealth, "HardObjectHealth") {}

void HardObjectHealth::Awake() {
    hardObject = GetComponent<HardObject>();
}

void HardObjectHealth::Initialize() {
    // Looked up again so that the link holds even if Initialize runs before Awake.
    hardObject = GetComponent<HardObject>();
    ResetHealth();
}

void HardObjectHealth::TakeDamage(int, float, const glm::vec3&, int, bool& isFatal) {
    isFatal = false;
}

const DestructibleObject* HardObjectHealth::Owner() const {
    return hardObject.Get();
}
