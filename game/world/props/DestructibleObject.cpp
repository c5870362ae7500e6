/*
 * Gives breakable props their common path from a contact to a break report. A collision that
 * passes the layer and force test goes straight to DestroyObject, which calls whatever callback
 * the owner has set. StartVisual offers the slower path, where the same DestroyObject runs once
 * the break visual has completed. Health and the full restore are left to subclasses through
 * IsAlive and Initialize.
 */
#include "game/world/props/DestructibleObject.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(DestructibleObject, "DestructibleObject") {
    t.Field("collisionMask", &DestructibleObject::collisionMask)
        .Field("forceToActivate", &DestructibleObject::forceToActivate)
        .Field("destructibleGraphic", &DestructibleObject::destructibleGraphic)
        .Field("colliders", &DestructibleObject::colliders)
        .Field("rb", &DestructibleObject::rb);
}

// The move comes first, so the subclass's Initialize already runs at the new pose.
void DestructibleObject::ResetStatus(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    Initialize();
}

void DestructibleObject::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void DestructibleObject::EnablePhysicComponents(bool isEnabled) {
    for (const auto& ref : colliders)
        if (engine::Collider* c = ref.Get()) c->SetEnabled(isEnabled);
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    body->SetKinematic(!isEnabled);
    // Motion is cleared on both switches, so a reused prop doesn't carry on with the speed of its
    // last use.
    body->SetAngularVelocity(glm::vec3(0));
    body->SetVelocity(glm::vec3(0));
}

void DestructibleObject::DestroyObject() {
    if (onObjectDestroyed_) onObjectDestroyed_();
}

// Lets a subclass give up its place before the break has finished, while DestroyObject can still
// follow later.
void DestructibleObject::UnlinkAndRemove() {
    if (onObjectUnlinked_) onObjectUnlinked_();
}

bool DestructibleObject::PassesContactRule(const engine::Collision& collision) const {
    const engine::GameObject* other = collision.collider ? &collision.collider->GetGameObject() : collision.gameObject;
    if (!other) return false;
    // One bit per layer: a collider on layer 3 needs bit value 8 in the mask, and the default mask
    // of 0 admits no layer.
    if ((collisionMask & (1u << other->GetLayer())) == 0) return false;
    const float step = engine::Time::FixedDeltaTime();
    if (step <= 0) return false;
    // Impulse divided by the step gives the mean force over that step. With a step of 0.02 s and
    // the default threshold of 10000, an impulse of 250 gives 12500 and breaks the prop, while 150
    // gives 7500 and doesn't.
    return glm::length(collision.impulse) / step > forceToActivate;
}

void DestructibleObject::OnCollisionEnter(const engine::Collision& collision) {
    if (PassesContactRule(collision)) DestroyObject();
}

bool DestructibleObject::StartVisual(const glm::vec3& hitPosition) {
    DestructibleGraphic* visual = destructibleGraphic.Get();
    if (!visual) {
        GT_LOG_WARNING("DestructibleObject: '" << GetGameObject().GetName() << "' has no break visual");
        return false;
    }
    // The visual may complete much later, so the callback holds a Ref and does nothing if the prop
    // is gone by then.
    engine::Ref<DestructibleObject> self(this);
    visual->InitializeDestroyAnimation(hitPosition, [self] {
        if (DestructibleObject* o = self.Get()) o->DestroyObject();
    });
    return true;
}
