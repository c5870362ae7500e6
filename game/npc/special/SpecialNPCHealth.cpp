/*
 * Keeps the NPC's life cycle, from activation through damage and death to deactivation. Weapon
 * hits and car rams both go through TakeDamage, which announces the hit and, once, the death;
 * Update then ends a stun or counts down to removal. currentHP is the shared state: above zero
 * means alive, and the countdown runs only when it is not.
 */
#include "game/npc/special/SpecialNPCHealth.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/vehicles/VehicleInteractive.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCHealth, "SpecialNPCHealth") {
    t.Field("MaxHP", &SpecialNPCHealth::MaxHP)
        .Field("vehicleMask", &SpecialNPCHealth::vehicleMask)
        .Field("deadTimer", &SpecialNPCHealth::deadTimer);
}

void SpecialNPCHealth::Start() {
    entity_ = GetComponent<Entity>();
    rb_ = GetComponent<engine::Rigidbody>();
}

void SpecialNPCHealth::OnEnable() {
    // Every activation, pool reuse included, starts a fresh life.
    currentHP = MaxHP;
    currentDeadTimer = deadTimer;
    stunned_ = false;
}

int SpecialNPCHealth::ID() const {
    // The ID can be asked for before Start has filled the ref, hence the direct lookup.
    const Entity* e = entity_ ? entity_.Get() : GetComponent<Entity>();
    return e ? e->id : 0;
}

void SpecialNPCHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                                  bool& isFatal) {
    isFatal = false;
    // Raised ahead of the dead check, so hits on a dead NPC still reach the listeners.
    onHit_.Raise(attackIndex, dmg, position);
    if (currentHP <= 0) return;
    currentHP -= dmg;
    if (currentHP <= 0) {
        // currentHP is already zero or below here, so listeners to either event see IsAlive() as
        // false.
        GameWorldEvent::OnKillEvent.Raise(fromId, ID());
        isFatal = true;
        onDeath_.Raise();
        currentHP = 0;
    }
}

void SpecialNPCHealth::SetCurrentHP(float hp) {
    if (!IsAlive()) return;
    // This call cannot kill: 0 becomes 1, and 150 becomes 100 at the default MaxHP. The inner max
    // keeps the upper bound from dropping below the lower one, which std::clamp requires.
    currentHP = std::clamp(hp, 1.0f, std::max(1.0f, MaxHP));
}

bool SpecialNPCHealth::IsActive() const {
    return GetGameObject().ActiveInHierarchy();
}

bool SpecialNPCHealth::IsOutOfSight(float dist) const {
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local || !IsAlive()) return false;
    if (glm::distance(local->GetTransform().GetPosition(), GetTransform().GetPosition()) > dist) return true;
    // Within range, a living NPC still counts as out of sight when its object is inactive.
    return !IsActive();
}

void SpecialNPCHealth::ForceDestroy() {
    // Removal without a kill: neither the death event nor the kill event is raised.
    GetGameObject().SetActive(false);
    onDestroyed_.Raise(eventId_);
    GT_CLOG_ERROR("force destroy");
}

void SpecialNPCHealth::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsAlive() || !collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    // The mask holds one bit per layer: layer 8 is tested against 256.
    if (!(vehicleMask & (1u << other.GetLayer()))) return;
    const auto* car = other.GetComponentInParent<VehicleInteractive>();
    if (!car || !car->IsLocal || !(car->ContactVelocity() > kRamSpeed)) return;
    bool fatal = false;
    // An impulse of length 0.5 costs 50 points. Hit listeners receive -1 as the attack index.
    TakeDamage(-1, glm::length(collision.impulse) * kRamDamagePerImpulse, GetTransform().GetPosition(),
               car->DriverId(), fatal);
    // A ram that kills neither stuns nor pushes.
    if (fatal) return;
    stunned_ = true;
    const GameConfig* config = GameConfig::Instance();
    engine::Rigidbody* body = rb_ ? rb_.Get() : GetComponent<engine::Rigidbody>();
    if (!config || !body) return;
    const VehicleHitConfig& hit = config->VehicleHit;
    if (hit.VehicleHitRatio == 0) return;
    body->AddForce(collision.impulse * hit.DamagePerForceUnit / hit.VehicleHitRatio);
}

void SpecialNPCHealth::Update() {
    if (stunned_) {
        const engine::Rigidbody* body = rb_.Get();
        if (!body || glm::length(body->GetVelocity()) < kRestSpeed) {
            // The identity rotation stands the NPC upright and also resets its heading. Without a
            // body there is no speed to wait for, so the stun ends at once.
            GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
            stunned_ = false;
        }
    }
    if (currentHP > 0) return;
    if (currentDeadTimer > 0) currentDeadTimer -= engine::Time::DeltaTime();
    if (currentDeadTimer <= 0) {
        // Both events go out before the object is deactivated, so listeners still find it active.
        onCompleteDestroyed_.Raise();
        onDestroyed_.Raise(eventId_);
        currentDeadTimer = 0;
        GetGameObject().SetActive(false);
    }
}

}  // namespace Core::AI::Special
