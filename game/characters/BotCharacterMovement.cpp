/*
 * Turns a bot by moving its forward vector a bounded step per call instead of setting the new
 * direction at once.
 */
#include "game/characters/BotCharacterMovement.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(BotCharacterMovement, "BotCharacterMovement") {}

void BotCharacterMovement::StepForward(engine::Transform& transform, const glm::vec3& forward, float delta) {
    const float length = glm::length(forward);
    const glm::vec3 target =
        length > 1e-5f ? glm::vec3(forward.x / length, 0, forward.z / length) : glm::vec3(0);
    // With delta 0.02 the vector moves by at most 0.2 per call.
    const glm::vec3 next = engine::math::MoveTowards(transform.Forward(), target, 10 * delta);
    // A vector this close to zero has no direction to face, so the present facing is kept.
    if (glm::length(next) > 1e-5f) transform.SetForward(next);
}

void BotCharacterMovement::Rotate(const glm::vec3& forward, float delta) {
    StepForward(GetTransform(), forward, delta);
}

void BotCharacterMovement::DisableMovingPhysics(bool isDisable) {
    if (isDisable) onStationary_ = true;
}
