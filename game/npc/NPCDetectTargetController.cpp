/*
 * Searches for targets at intervals and keeps the result for readers until the next search. Update
 * and InternalUpdateRate feed the same countdown, currentUpdateRate, whose unit is whatever the
 * caller subtracts: frames or seconds. When it runs out, Search empties both lists and refills
 * them, first by angle and then by sight line.
 */
#include "game/npc/NPCDetectTargetController.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

GT_DEFINE_TYPE(NPCDetectTargetController, "NPCDetectTargetController") {
    t.Field("theEyesOfBot", &NPCDetectTargetController::theEyesOfBot)
        .Field("deviationOfPoint", &NPCDetectTargetController::deviationOfPoint)
        .Field("tagTargetWantToDetect", &NPCDetectTargetController::tagTargetWantToDetect)
        .Field("botDetectRadius", &NPCDetectTargetController::botDetectRadius)
        .Field("botDetectAngle", &NPCDetectTargetController::botDetectAngle)
        .Field("enemyDetectNum", &NPCDetectTargetController::enemyDetectNum)
        .Field("detectLayerMask", &NPCDetectTargetController::detectLayerMask)
        .Field("botDetectUpdateRate", &NPCDetectTargetController::botDetectUpdateRate)
        .Field("currentUpdateRate", &NPCDetectTargetController::currentUpdateRate);
}

void NPCDetectTargetController::Awake() {
    // A negative count cast to size_t below would ask for an enormous buffer.
    if (enemyDetectNum < 0) {
        GT_CLOG_ERROR("enemyDetectNum " << enemyDetectNum << " is below 0; the sensor searches no colliders");
        enemyDetectNum = 0;
    }
    if (botDetectUpdateRate <= 0)
        GT_CLOG_ERROR("botDetectUpdateRate " << botDetectUpdateRate << " is not above 0; the sensor searches every frame");
    // Allocated once: searches reuse these.
    targetColliders.assign(static_cast<size_t>(enemyDetectNum), nullptr);
    // Each list entry comes from one buffer slot, so neither list can outgrow this reservation.
    proccesedTargetList.reserve(targetColliders.size());
    enemyList.reserve(targetColliders.size());
}

void NPCDetectTargetController::Update() {
    // The frame-driven countdown counts frames, not seconds.
    Advance(1);
}

void NPCDetectTargetController::InternalUpdateRate(float delta) {
    Advance(delta);
}

// With a rate of 3 and a counter at 0, the first frame searches at once and sets 3; the next two
// leave 2 and 1, and the third reaches 0 and searches again. Any overshoot below 0 is dropped, not
// carried over.
void NPCDetectTargetController::Advance(float amount) {
    if (currentUpdateRate > 0) currentUpdateRate -= amount;
    if (currentUpdateRate > 0) return;
    Search();
    currentUpdateRate = botDetectUpdateRate;
}

void NPCDetectTargetController::Search() {
    proccesedTargetList.clear();
    enemyList.clear();
    const engine::Transform& self = GetTransform();
    const glm::vec3 position = self.GetPosition();
    // The buffer limits the search: with enemyDetectNum at 3, a fourth collider in range gets no
    // angle or sight check this time.
    const int found = engine::Physics::OverlapSphereNonAlloc(position, botDetectRadius, targetColliders.data(),
                                                             static_cast<int>(targetColliders.size()),
                                                             detectLayerMask);
    // The half angle in whole degrees, toward zero: 45 gives 22.
    const float halfAngle = static_cast<float>(botDetectAngle / 2);
    const glm::vec3 forward = self.Forward();
    for (int i = 0; i < found; ++i) {
        engine::Transform& candidate = targetColliders[static_cast<size_t>(i)]->GetTransform();
        const glm::vec3 to = candidate.GetPosition() - position;
        // Stays 0, straight ahead, for a candidate exactly at the sensor's position, where
        // normalising a zero vector would give NaN.
        float angle = 0;
        if (glm::length(to) > 0 && glm::length(forward) > 0) {
            const float c = glm::dot(glm::normalize(forward), glm::normalize(to));
            // Rounding can push the dot product slightly past 1, and acos would then return NaN.
            angle = glm::degrees(std::acos(glm::clamp(c, -1.0f, 1.0f)));
        }
        // Strictly less: with botDetectAngle 90 a candidate at exactly 45 degrees is dropped, and
        // an angle of 0 or 1 gives a half angle of 0 that nothing passes. An object with two
        // colliders in the buffer is listed twice.
        if (angle < halfAngle) proccesedTargetList.emplace_back(&candidate);
    }
    const engine::Transform* eyes = theEyesOfBot.Get();
    const glm::vec3 from = eyes ? eyes->GetPosition() : position;
    for (const auto& candidate : proccesedTargetList) {
        engine::RaycastHit hit;
        // The line ends at the candidate's position shifted by deviationOfPoint; if it meets no
        // collider, the candidate is not confirmed.
        if (!engine::Physics::Linecast(from, candidate->GetPosition() + deviationOfPoint, hit,
                                       engine::LayerMask::Everything()))
            continue;
        // The first thing hit decides, so a wall without the wanted tag hides the candidate behind
        // it.
        if (hit.collider && hit.collider->GetGameObject().GetTag() == tagTargetWantToDetect)
            enemyList.push_back(candidate);
    }
}
