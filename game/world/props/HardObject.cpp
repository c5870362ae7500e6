/*
 * Breaks a prop for one of three reasons: a contact that passes the contact rule, an explosion, or
 * motion noticed by Update. Contact and motion go to StartVisual, and so does an explosion unless
 * usePhysicOnParent is set; then the body is pushed and DestroyObject follows after a delay.
 * Initialize has to run at the start of each life, as it clears the motion flag, refills the
 * health and restores the physics components and the look.
 */
#include "game/world/props/HardObject.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/world/props/PropMath.h"

GT_DEFINE_TYPE(HardObject, "HardObject") {
    t.Field("health", &HardObject::health)
        .Field("usePhysicOnParent", &HardObject::usePhysicOnParent)
        .Field("physicEffectDuration", &HardObject::physicEffectDuration)
        .Field("forceMultiplier", &HardObject::forceMultiplier)
        .Field("checkingInterval", &HardObject::checkingInterval)
        .Field("currentCheckingTime", &HardObject::currentCheckingTime)
        .Field("isDestroyStateEnabled", &HardObject::isDestroyStateEnabled);
}

void HardObject::Awake() {
    health = GetComponent<HardObjectHealth>();
}

bool HardObject::IsAlive() const {
    const HardObjectHealth* h = health.Get();
    // A prop without a health component counts as dead.
    return h && h->currentHP > 0;
}

void HardObject::Initialize() {
    isDestroyStateEnabled = false;
    if (HardObjectHealth* h = health.Get()) h->Initialize();
    EnablePhysicComponents(true);
    if (DestructibleGraphic* visual = destructibleGraphic.Get()) visual->ResetGraphic();
}

void HardObject::Update() {
    // Speed is sampled once per checkingInterval, so a knock that comes and goes between two
    // samples is not noticed.
    if (currentCheckingTime > 0) {
        currentCheckingTime -= engine::Time::DeltaTime();
        return;
    }
    engine::Rigidbody* body = rb.Get();
    // A speed of 0.5 is ignored and 0.7 starts the break; the flag keeps later samples from
    // starting it again.
    if (body && glm::length(body->GetVelocity()) > 0.6f && !isDestroyStateEnabled) {
        isDestroyStateEnabled = true;
        StartVisual(GetTransform().GetPosition());
    }
    currentCheckingTime = checkingInterval;
}

void HardObject::OnCollisionEnter(const engine::Collision& collision) {
    if (PassesContactRule(collision)) ApplyCollisionEffect(collision.impulse);
}

void HardObject::ApplyCollisionEffect(const glm::vec3& hitPosition) {
    if (!usePhysicOnParent) EnablePhysicComponents(false);
    StartVisual(hitPosition);
}

void HardObject::ApplyExplosionEffect(float, float, const glm::vec3& position) {
    if (!usePhysicOnParent) {
        EnablePhysicComponents(false);
        StartVisual(position);
        return;
    }
    const glm::vec3 here = GetTransform().GetPosition();
    // forceMultiplier raises the point of attack and leaves the size of the force alone: at the
    // default 100, a prop at height 2 is pushed at height 102, so a larger value adds spin.
    if (engine::Rigidbody* body = rb.Get())
        body->AddForceAtPosition(props::DirectionOrZero(here - position), here + glm::vec3(0, forceMultiplier, 0));
    StartRoutine(ReportAfterPush());
}

engine::Routine HardObject::ReportAfterPush() {
    co_await engine::WaitForSeconds(physicEffectDuration);
    DestroyObject();
}
