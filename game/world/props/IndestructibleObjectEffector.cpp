/*
 * Turns an explosion into a push on the object's own body, without going through its health.
 */
#include "game/world/props/IndestructibleObjectEffector.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(IndestructibleObjectEffector, "IndestructibleObjectEffector") {
    t.Field("upward", &IndestructibleObjectEffector::upward)
        .Field("forceMultiplier", &IndestructibleObjectEffector::forceMultiplier);
}

void IndestructibleObjectEffector::Awake() {
    rb = GetComponent<engine::Rigidbody>();
}

// Only the force is scaled: with the default multiplier of 10 a force of 50 becomes 500, while the
// radius is passed on as it is.
void IndestructibleObjectEffector::AddExplosionForce(float radius, float force, const glm::vec3& position) {
    if (engine::Rigidbody* body = rb.Get()) body->AddExplosionForce(forceMultiplier * force, position, radius, upward);
}
