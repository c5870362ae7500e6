/*
 * Lets hits push a prop around and starts its break once it has strayed from where its life began.
 * Awake subscribes to the health's hit event, so damage reaches OnHitEventHandler and becomes a
 * force on the body, while Update measures the distance at intervals. Initialize records the
 * current position as the start, so the prop must be placed before it is called.
 */
#include "game/world/props/IndestructibleObject.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/world/props/PropMath.h"

GT_DEFINE_TYPE(IndestructibleObject, "IndestructibleObject") {
    t.Field("force", &IndestructibleObject::force)
        .Field("destroyAtDistance", &IndestructibleObject::destroyAtDistance)
        .Field("checkingInterval", &IndestructibleObject::checkingInterval);
}

void IndestructibleObject::Awake() {
    health = GetComponent<IndestructibleObjectHealth>();
    if (IndestructibleObjectHealth* h = health.Get()) h->OnHitEvent().Add(this, &IndestructibleObject::OnHitEventHandler);
    rb = GetComponent<engine::Rigidbody>();
}

bool IndestructibleObject::IsAlive() const {
    const IndestructibleObjectHealth* h = health.Get();
    return h && h->currentHP > 0;
}

void IndestructibleObject::Initialize() {
    if (IndestructibleObjectHealth* h = health.Get()) h->Initialize();
    startPosition = GetTransform().GetPosition();
    breakStarted_ = false;
    ResetRigidbody();
}

void IndestructibleObject::ResetRigidbody() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
}

void IndestructibleObject::Update() {
    if (currentCheckingTime > 0) {
        currentCheckingTime -= engine::Time::DeltaTime();
        return;
    }
    // The distance counts only while there is a health with at least one point; with the default
    // limit of 10, a prop 10 units away stays and one 10.5 away breaks.
    const IndestructibleObjectHealth* h = health.Get();
    const glm::vec3 here = GetTransform().GetPosition();
    // Once per life: a prop left out of range would otherwise restart its visual at every check.
    if (!breakStarted_ && h && h->currentHP >= 1 && glm::distance(startPosition, here) > destroyAtDistance) {
        breakStarted_ = true;
        StartVisual(here);
    }
    currentCheckingTime = checkingInterval;
}

void IndestructibleObject::OnHitEventHandler(int, float, glm::vec3 position) {
    const glm::vec3 here = GetTransform().GetPosition();
    // The push points away from the hit; force only raises its point of attack, so a larger value
    // adds spin, not a stronger push.
    if (engine::Rigidbody* body = rb.Get())
        body->AddForceAtPosition(props::DirectionOrZero(here - position), here + glm::vec3(0, force, 0));
}
