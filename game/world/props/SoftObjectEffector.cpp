/*
 * Answers an explosion by breaking the soft prop at once or, with enableForce set, by pushing its
 * body and breaking it after forceAnimDuration seconds. Both paths end in
 * SoftObject::ReceiveLethalDamage with the explosion's position.
 */
#include "game/world/props/SoftObjectEffector.h"

#include "engine/core/GameObject.h"
#include "game/world/props/SoftObject.h"

GT_DEFINE_TYPE(SoftObjectEffector, "SoftObjectEffector") {
    t.Field("enableForce", &SoftObjectEffector::enableForce)
        .Field("rb", &SoftObjectEffector::rb)
        .Field("upward", &SoftObjectEffector::upward)
        .Field("forceMultiplier", &SoftObjectEffector::forceMultiplier)
        .Field("forceAnimDuration", &SoftObjectEffector::forceAnimDuration);
}

void SoftObjectEffector::Awake() {
    softObject = GetComponent<SoftObject>();
}

void SoftObjectEffector::AddExplosionForce(float radius, float force, const glm::vec3& position) {
    if (!enableForce) {
        if (SoftObject* s = softObject.Get()) s->ReceiveLethalDamage(position);
        return;
    }
    if (engine::Rigidbody* body = rb.Get())
        body->AddExplosionForce(forceMultiplier * force, position, radius, upward);
    StartRoutine(BreakAfterFlight(position));
}

// Takes position by value because the routine outlives the call that started it, so a reference
// could dangle after the wait.
engine::Routine SoftObjectEffector::BreakAfterFlight(glm::vec3 position) {
    co_await engine::WaitForSeconds(forceAnimDuration);
    // Read after the wait, since the prop may have gone meanwhile.
    if (SoftObject* s = softObject.Get()) s->ReceiveLethalDamage(position);
}
