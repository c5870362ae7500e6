/*
 * Topples a physics part when its prop breaks. Awake finds the part's body and holds it kinematic;
 * a break releases and pushes it, and a routine later freezes it and reports completion.
 * ResetGraphic puts the part back for another use.
 */
#include "game/world/props/FallingObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "game/world/props/PropMath.h"

GT_DEFINE_TYPE(FallingObject, "FallingObject") {
    t.Field("targetGraphic", &FallingObject::targetGraphic)
        .Field("forcePosition", &FallingObject::forcePosition)
        .Field("fallingDuration", &FallingObject::fallingDuration)
        .Field("idleDuration", &FallingObject::idleDuration)
        .Field("maxPushForce", &FallingObject::maxPushForce)
        .Field("minPushForce", &FallingObject::minPushForce);
}

void FallingObject::Awake() {
    // The bounds must be in order before the first break, because std::clamp is undefined when the
    // lower one exceeds the upper.
    props::OrderPushBounds(minPushForce, maxPushForce, GetGameObject().GetName());
    if (engine::GameObject* part = targetGraphic.Get()) {
        rb = part->GetComponent<engine::Rigidbody>();
        col = part->GetComponent<engine::Collider>();
    }
    if (engine::Rigidbody* body = rb.Get())
        body->SetKinematic(true);
    else  // The visual still runs its timings, so the place is not held for good.
        GT_LOG_WARNING("FallingObject: '" << GetGameObject().GetName() << "' has no falling body; it breaks without falling");
}

void FallingObject::InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        if (engine::Collider* c = col.Get()) c->SetEnabled(true);
        // The length of hitPosition, held within the bounds, sets how high above the base the push
        // acts: by default 50 gives 200 and 350 stays 350.
        const float lever = std::clamp(glm::length(hitPosition), minPushForce, maxPushForce);
        const glm::vec3 base = forcePosition ? forcePosition->GetPosition() : GetTransform().GetPosition();
        body->AddForceAtPosition(props::DirectionOrZero(hitPosition), base + glm::vec3(0, lever, 0));
    }
    StartRoutine(Topple(std::move(onComplete)));
}

// By default completion comes after 3 + 3 = 6 seconds, with or without a body.
engine::Routine FallingObject::Topple(std::function<void()> onComplete) {
    co_await engine::WaitForSeconds(fallingDuration);
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    // The collider goes off before the idle wait, so the lying part blocks nothing during it.
    if (engine::Collider* c = col.Get()) c->SetEnabled(false);
    co_await engine::WaitForSeconds(idleDuration);
    if (onComplete) onComplete();
}

void FallingObject::ResetGraphic() {
    if (engine::GameObject* part = targetGraphic.Get()) {
        // The rest pose is the parent's origin without rotation, so the part must be set up that
        // way in its template.
        part->GetTransform().SetLocalPosition(glm::vec3(0));
        part->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
        body->SetKinematic(true);
    }
}
