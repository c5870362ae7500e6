#include "game/characters/RifleGunMechanic.h"

#include <glm/geometric.hpp>

#include <vector>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/DamageMultiplier.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/IObjectHealth.h"
#include "game/framework/UIEvent.h"

GT_DEFINE_TYPE(RifleGunMechanic, "RifleGunMechanic") {}

glm::vec3 NormalizeOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length <= 1e-5f ? glm::vec3(0) : v / length;
}

namespace {

bool OwnerIsLocal(EntityManager* registry, int owner) {
    return registry && registry->IsEntityLocal(owner);
}

// The body-part bonus of the hit collider; a head shot by the local player is announced.
float BodyPartBonus(const engine::Collider* collider, bool ownerIsLocal) {
    if (!collider) return 0;
    const DamageMultiplier* multiplier = collider->GetComponent<DamageMultiplier>();
    if (!multiplier) return 0;
    if (multiplier->GetDamagePart() == DamagePart::CRITICAL && ownerIsLocal)
        UIEvent::OnDropableNotif.Raise("HEADSHOT");
    return multiplier->GetDamageBonus();
}

// The shooter's ragdoll bodies follow its bones from an object of their own, outside the
// character's hierarchy.
const engine::GameObject* OwnRagdoll(int owner) {
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* character = nullptr;
    if (!registry || !registry->TryGetObjectById(owner, character) || !character) return nullptr;
    const auto* ragdoll = character->GetComponentInChildren<engine::ActiveRagdoll>(true);
    return ragdoll ? ragdoll->DummySkeleton() : nullptr;
}

bool IsUnder(const engine::GameObject& body, const engine::GameObject* root) {
    for (const engine::Transform* t = &body.GetTransform(); t && root; t = t->GetParent())
        if (&t->GetGameObject() == root) return true;
    return false;
}

IObjectHealth* HealthOf(const engine::RaycastHit& h) {
    return h.body ? h.body->GetComponentInParent<IObjectHealth>() : nullptr;
}

bool IsHitCollider(const engine::RaycastHit& h) {
    return h.collider && h.collider->GetComponent<DamageMultiplier>();
}

// A character's hit colliders sit inside its capsule, so the ray meets the capsule first: the
// body part is the first hit collider of the same health further along the ray, when the ray
// crosses one; a ray that only grazes the capsule keeps the capsule hit.
engine::RaycastHit ResolveBodyPart(const std::vector<engine::RaycastHit>& hits, size_t first) {
    const engine::RaycastHit& h = hits[first];
    IObjectHealth* health = HealthOf(h);
    if (!health || IsHitCollider(h)) return h;
    for (size_t i = first + 1; i < hits.size(); ++i)
        if (IsHitCollider(hits[i]) && HealthOf(hits[i]) == health) return hits[i];
    return h;
}

// The shot's ray. The local player's ray starts at the camera, which can sit further behind the
// character than the ray's offset: the shooter's own body is then looked through, or every shot
// would stop on it. Any shooter's own hit colliders (around the gun) are looked through.
bool CastShot(const glm::vec3& start, const glm::vec3& direction, float distance, uint32_t mask,
              bool fromCamera, int owner, bool bodyPart, engine::RaycastHit& hit) {
    const engine::GameObject* ownRagdoll = fromCamera ? OwnRagdoll(owner) : nullptr;
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(start, direction, distance, mask);
    for (size_t i = 0; i < hits.size(); ++i) {
        const engine::RaycastHit& h = hits[i];
        const IObjectHealth* health = HealthOf(h);
        const bool own = health && health->ID() == owner;
        if (own && (fromCamera || IsHitCollider(h))) continue;
        if (fromCamera && h.body && IsUnder(*h.body, ownRagdoll)) continue;
        hit = bodyPart ? ResolveBodyPart(hits, i) : h;
        return true;
    }
    return false;
}

}  // namespace

void RifleGunMechanic::Start() {
    if (!AttackPoint)
        GT_LOG_ERROR("RifleGunMechanic on '" << GetGameObject().GetName()
                                             << "': no AttackPoint set, shots leave from the weapon itself");
}

glm::vec3 RifleGunMechanic::MuzzlePosition() const {
    if (engine::Transform* muzzle = AttackPoint.Get()) return muzzle->GetPosition();
    return GetTransform().GetPosition();
}

glm::vec3 RifleGunMechanic::RayStart(const glm::vec3& direction, bool ownerIsLocal) const {
    glm::vec3 cameraOrigin;
    if (ownerIsLocal && CameraRayOrigin(cameraOrigin)) return cameraOrigin + direction * kCameraRayOffset;
    return MuzzlePosition();
}

void RifleGunMechanic::Attack() {
    EntityManager* registry = EntityManager::Instance();
    const bool local = OwnerIsLocal(registry, Owner);
    const glm::vec3 direction = NormalizeOrZero(AttackDirection);
    const glm::vec3 muzzle = MuzzlePosition();
    const glm::vec3 start = RayStart(direction, local);

    engine::RaycastHit hit;
    if (!CastShot(start, direction, AttackDist, AttackLayerMask, local, Owner, true, hit)) {
        if (local) GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::GUN_FIRE, start);
        AttackEvent.Raise(muzzle, muzzle + direction * AttackDist, glm::vec3(0));
        return;
    }

    const float bonus = BodyPartBonus(hit.collider, local);
    IObjectHealth* health = HealthOf(hit);
    // The shooter's own health is spared like a friend's.
    if (health && health->IsAlive() && health->ID() != Owner &&
        !(registry && registry->IsAFriend(Owner, health->ID()))) {
        bool fatal = false;
        health->TakeDamage(-1, AttackDmg + bonus, hit.point, Owner, fatal);
        HitResultEvent.Raise(HitResult{Owner, health->ID(), hit.point, HitType::FLESH});
    }
    HitResultEvent.Raise(HitResult{Owner, -1, hit.point, HitType::CONCRETE});
    AttackEvent.Raise(muzzle, hit.point, glm::vec3(0));
    GameWorldEvent::OnBulletHitEvent.Raise(hit.point);
}

void RifleGunMechanic::AimAtTarget() {
    EntityManager* registry = EntityManager::Instance();
    if (!OwnerIsLocal(registry, Owner)) return;
    const glm::vec3 direction = NormalizeOrZero(AttackDirection);
    engine::RaycastHit hit;
    if (!CastShot(RayStart(direction, true), direction, AttackDist, AttackLayerMask, true, Owner, false, hit)) return;
    if (!hit.body) return;
    if (IObjectHealth* health = hit.body->GetComponent<IObjectHealth>())
        GameWorldEvent::OnAimAtTarget.Raise(Owner, health->ID());
}
