/*
 * Registers a sudden event's settings and places its objects around a reference point. Execute
 * finds the nearest spawn points, takes a pooled object for each from the object manager, sets it
 * on the ground and hands it back to the manager to be counted. Template ids choose the pool,
 * while eventName is the key the objects are counted under. The tree and its buffers are members
 * that successive runs reuse.
 */
#include "game/world/events/SuddenEventLogic.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/framework/ISuddenObject.h"
#include "game/world/events/IObjectManager.h"

GT_DEFINE_TYPE(SuddenEventLogic, "SuddenEventLogic") {
    t.Field("eventName", &SuddenEventLogic::eventName)
        .Field("ViableSpawnPoints", &SuddenEventLogic::ViableSpawnPoints)
        .Field("Templates", &SuddenEventLogic::Templates)
        .Field("spawnNumber", &SuddenEventLogic::spawnNumber)
        .Field("eventTime", &SuddenEventLogic::eventTime)
        .Field("eventSound", &SuddenEventLogic::eventSound)
        .Field("hasWarning", &SuddenEventLogic::hasWarning)
        .Field("CooldownTimer", &SuddenEventLogic::CooldownTimer);
}

void SuddenEventLogic::OnLoaded() {
    if (spawnNumber < 1) {
        GT_CLOG_WARNING("spawnNumber " << spawnNumber << " is below 1; counted as 1");
        spawnNumber = 1;
    }
}

void SuddenEventLogic::Execute(IObjectManager& manager, const glm::vec3& refPoint) {
    tree_.Build(ViableSpawnPoints);
    // The upper bound is exclusive: a spawnNumber of 4 gives 1 to 3 objects, and the default 2
    // gives 1.
    const int k = engine::Random::Range(1, std::max(1, spawnNumber));
    tree_.Nearest(refPoint, static_cast<size_t>(k), query_, found_);
    if (found_.empty() || Templates.empty()) return;
    std::vector<glm::vec3> positions;
    positions.reserve(found_.size());
    for (size_t i : found_) positions.push_back(ViableSpawnPoints[i]);
    std::stable_sort(positions.begin(), positions.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(a, refPoint) < glm::distance(b, refPoint);
    });
    for (size_t i = 0; i < positions.size() && i < static_cast<size_t>(k); ++i) {
        const std::string& id =
            Templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Templates.size())))];
        engine::GameObject* object = manager.GetInstance(id);
        if (!object) {
            GT_CLOG_ERROR("no pool for template id '" << id << "'; nothing placed");
            // A failed pick uses up its point, so a run can place fewer than k objects.
            continue;
        }
        ISuddenObject* sudden = object->GetComponent<ISuddenObject>();
        if (!sudden) {
            GT_CLOG_ERROR("template id '" << id << "' has no sudden-event object; nothing placed");
            continue;
        }
        // Activated before the next pass, because GetInstance hands out an inactive copy and could
        // pick this one again.
        object->SetActive(true);
        engine::RaycastHit hit;
        // The ray starts 50 above the point and ends 50 below it; without a hit the point itself
        // is used.
        const glm::vec3 from = positions[i] + glm::vec3(0, kRayHeight, 0);
        const bool grounded = engine::Physics::Raycast(from, {0, -1, 0}, hit, kRayLength, kGroundMask,
                                                       engine::QueryTriggerInteraction::Ignore);
        object->GetTransform().SetPosition(grounded ? hit.point : positions[i]);
        sudden->SetEventID(eventName);
        manager.SetObjectPerSession(sudden, eventName);
    }
}
