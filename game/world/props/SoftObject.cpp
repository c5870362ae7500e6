/*
 * Breaks a soft prop on a contact that passes the base's rule or on lethal damage sent by its
 * health or effector, and restores it for reuse. Awake caches the health and body; Initialize
 * makes the prop whole again, and ReceiveLethalDamage freezes the body, turns the physics parts
 * off and starts the break visual.
 */
#include "game/world/props/SoftObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(SoftObject, "SoftObject") {
    t.Field("health", &SoftObject::health);
}

void SoftObject::Awake() {
    health = GetComponent<SoftObjectHealth>();
    ownBody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = ownBody.Get()) body->SetKinematic(false);
}

bool SoftObject::IsAlive() const {
    const SoftObjectHealth* h = health.Get();
    return h && h->currentHP > 0;
}

void SoftObject::Initialize() {
    if (engine::Rigidbody* body = ownBody.Get()) body->SetKinematic(false);
    if (SoftObjectHealth* h = health.Get()) h->Initialize();
    EnablePhysicComponents(true);
    if (DestructibleGraphic* visual = destructibleGraphic.Get()) visual->ResetGraphic();
}

void SoftObject::OnCollisionEnter(const engine::Collision& collision) {
    if (!PassesContactRule(collision)) return;
    // The visual gets the other object's position, taken from its collider first; with neither
    // collider nor object, the prop's own position stands in.
    const engine::GameObject* other = collision.collider ? &collision.collider->GetGameObject() : collision.gameObject;
    ReceiveLethalDamage(other ? other->GetTransform().GetPosition() : GetTransform().GetPosition());
}

void SoftObject::ReceiveLethalDamage(const glm::vec3& hitPosition) {
    if (engine::Rigidbody* body = ownBody.Get()) body->SetKinematic(true);
    EnablePhysicComponents(false);
    StartVisual(hitPosition);
}
