/*
 * Walks the NPC towards targetDestination and turns it on the way. Move only stores the point;
 * Update does the stepping, and still turns the NPC while it is stopped.
 */
#include "game/npc/special/SpecialNPCMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCMovement, "SpecialNPCMovement") {
    t.Field("speed", &SpecialNPCMovement::speed)
        .Field("rotationSpeed", &SpecialNPCMovement::rotationSpeed)
        .Field("isDebugMode", &SpecialNPCMovement::isDebugMode)
        .Field("Test", &SpecialNPCMovement::Test);
}

void SpecialNPCMovement::Awake() {
    // Until the brain gives a target, stand where placed.
    targetDestination = GetTransform().GetPosition();
}

void SpecialNPCMovement::Move(const glm::vec3& targetPos) {
    // A stopped NPC keeps its earlier destination.
    if (isStopped_) return;
    targetDestination = targetPos;
}

void SpecialNPCMovement::Rotate(const glm::vec3& headDir) {
    engine::Transform& t = GetTransform();
    // At speed 5 and a 0.02 s frame this is 0.1, a tenth of the way. The clamp stops a long frame
    // from overshooting.
    const float k = std::clamp(rotationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const glm::vec3 forward = t.Forward() + (headDir - t.Forward()) * k;
    // Opposite directions can cancel out halfway; the old facing then stays.
    if (glm::length(forward) > 1e-5f) t.SetForward(forward);
}

void SpecialNPCMovement::Update() {
    engine::Transform& t = GetTransform();
    if (isDebugMode && Test && !isStopped_) targetDestination = Test->GetPosition();
    glm::vec3 h = targetDestination - t.GetPosition();
    const float length = glm::length(h);
    h = length > 0.00001f ? h / length : glm::vec3(0);
    const glm::vec3 flat(h.x, 0, h.z);
    Rotate(flat);
    if (!isStopped_) t.SetPosition(t.GetPosition() + flat * speed * engine::Time::DeltaTime());
}

}  // namespace Core::AI::Special
