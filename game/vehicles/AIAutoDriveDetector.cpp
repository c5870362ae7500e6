/*
 * Trigger callbacks keep colliderList, and DetectionUpdate turns the list into the flag that
 * OnDetectStop returns. Entering or leaving the volume does not touch the flag by itself; it
 * changes when DetectionUpdate or SetOnDetectStop is called.
 */
#include "game/vehicles/AIAutoDriveDetector.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

GT_DEFINE_TYPE(AIAutoDriveDetector, "AIAutoDriveDetector") {
    t.Field("TargetMask", &AIAutoDriveDetector::TargetMask).Field("distanceToStop", &AIAutoDriveDetector::distanceToStop);
}

bool AIAutoDriveDetector::InMask(const engine::GameObject& go) const {
    const int layer = go.GetLayer();
    // The range is tested first because shifting by a negative count or by 32 or more is
    // undefined. A TargetMask of 5, binary 101, admits layers 0 and 2.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(TargetMask) >> layer) & 1u);
}

bool AIAutoDriveDetector::Listed(const engine::GameObject& go) const {
    return std::any_of(colliderList.begin(), colliderList.end(),
                       [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == &go; });
}

void AIAutoDriveDetector::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    GT_CLOG_DEBUG("entered: " << go.GetName());
    // An object with several colliders enters once for each, but is listed once.
    if (InMask(go) && !Listed(go)) colliderList.emplace_back(&go);
}

void AIAutoDriveDetector::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!InMask(go)) return;
    // Empty references are swept out along with the leaving object.
    colliderList.erase(std::remove_if(colliderList.begin(), colliderList.end(),
                                      [&](const engine::Ref<engine::GameObject>& r) { return !r || r.Get() == &go; }),
                       colliderList.end());
}

void AIAutoDriveDetector::DetectionUpdate() {
    if (colliderList.empty()) return;
    const glm::vec3 self = GetTransform().GetPosition();
    onDetectStop_ = std::any_of(colliderList.begin(), colliderList.end(), [&](const engine::Ref<engine::GameObject>& r) {
        // An entry can be empty until the next sweep, so it is tested before its transform is
        // read.
        return r && glm::distance(r->GetTransform().GetPosition(), self) <= distanceToStop;
    });
}
