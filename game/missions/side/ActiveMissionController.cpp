/*
 * Measures the distance from the local character to this object on each fixed step; once in reach,
 * it starts the survival tracker and turns its own object off.
 */
#include "game/missions/side/ActiveMissionController.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/missions/side/SurvivalTracker.h"

GT_DEFINE_TYPE(ActiveMissionController, "ActiveMissionController") {
    t.Field("_survivalTracker", &ActiveMissionController::_survivalTracker);
}

void ActiveMissionController::FixedUpdate() {
    SurvivalTracker* tracker = _survivalTracker.Get();
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!tracker || !local) return;
    // Only a greater distance returns, so exactly 1 m is in reach. Height counts too.
    if (glm::distance(local->GetTransform().GetPosition(), GetTransform().GetPosition()) > kReach) return;
    tracker->isStart = true;
    GetGameObject().SetActive(false);
}
