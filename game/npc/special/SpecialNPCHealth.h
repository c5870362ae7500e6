#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/framework/ISuddenObject.h"
#include "game/npc/special/INPCHealth.h"

class Entity;
namespace engine {
class Rigidbody;
}

namespace Core::AI::Special {

// Hit points of a special NPC: weapons and rams by the player's car hurt it, a survived ram
// stuns and pushes it until it lies still, and `deadTimer` seconds after death it is removed.
// It is also the object a sudden event counts and clears away.
class SpecialNPCHealth : public engine::Component,
                         public INPCHealth,
                         public ISuddenObject,
                         public engine::ICollisionListener {
    GT_TYPE(SpecialNPCHealth, engine::Component)
public:
    static constexpr float kRamSpeed = 2.5f;
    static constexpr float kRamDamagePerImpulse = 100;
    static constexpr float kRestSpeed = 0.1f;

    float MaxHP = 100;
    uint32_t vehicleMask = 0;
    float deadTimer = 4;
    float currentHP = 0;
    float currentDeadTimer = 0;

    // IObjectHealth
    engine::Event<>& OnDeathEvt() override { return onDeath_; }
    engine::Event<>& OnReset() override { return onReset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return onHit_; }
    int ID() const override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                    bool& isFatal) override;
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return currentHP > 0; }
    // INPCHealth
    engine::Event<>& OnCompleteDestroyedEvt() override { return onCompleteDestroyed_; }
    bool OnStunned() const override { return stunned_; }
    void SetOnStunned(bool value) { stunned_ = value; }
    // ISuddenObject
    bool IsActive() const override;
    const std::string& EventID() const override { return eventId_; }
    void SetEventID(const std::string& id) override { eventId_ = id; }
    engine::Event<const std::string&>& OnDestroyedEvt() override { return onDestroyed_; }
    bool IsOutOfSight(float dist) const override;
    void Reset() override { onDestroyed_.Clear(); }
    void ForceDestroy() override;

    // Clamped to 1..MaxHP; a dead NPC stays dead.
    void SetCurrentHP(float hp);
    // The ram: a contact with the local player's car above kRamSpeed.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<Entity> entity_;
    engine::Ref<engine::Rigidbody> rb_;
    std::string eventId_;
    bool stunned_ = false;
    engine::Event<> onDeath_, onReset_, onCompleteDestroyed_;
    engine::Event<int, float, glm::vec3> onHit_;
    engine::Event<const std::string&> onDestroyed_;
};

}  // namespace Core::AI::Special
