#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/IObjectHealth.h"

// The health of every character: hit points, a short on-hit window, the last attacker, and at
// death the kill reaction, the kill event and the hand-over of the body to the ragdoll.
class EntityHealth : public engine::Component, public IObjectHealth {
    GT_TYPE(EntityHealth, engine::Component)
public:
    // The notification of a hit with the remaining health: damage, current HP.
    using OnDamageHitEvent = engine::Event<float, float>;

    float MaxHP = 0;
    float HitInterval = 0;
    // Raised with (damage, current HP) on every accepted hit.
    OnDamageHitEvent HitEvent;
    int LastAttackerId = 0;
    engine::Ref<RagdollActivator> activator;
    // True when death spawns a separate ragdoll body and switches the character off.
    bool IsRagdollInstance = false;
    bool IsImmortal = false;
    // current, max
    engine::Event<float, float> OnUpdateHealth;

    // IObjectHealth
    engine::Event<>& OnDeathEvt() override { return onDeathEvt_; }
    engine::Event<>& OnReset() override { return onReset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return onHitEvent_; }
    int ID() const override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                    bool& isFatal) override;
    bool IsOnHit() const override { return onBeingHitInterval > 0; }
    bool IsAlive() const override { return currentHP_ > 0; }

    float currentHP() const { return currentHP_; }
    void SetcurrentHP(float value) { currentHP_ = value; }
    float OnBeingHitInterval() const { return onBeingHitInterval; }

    void ResetCurrentHP();
    void SetMaxHP(float value);
    float GetCurrentMaxHP() const { return MaxHP; }
    // No clamp to MaxHP and no event.
    void AddHP(float hp);
    // No event and no death handling, even at zero or below.
    void ReduceHP(float hp);
    // Clamped to [1, MaxHP]; no event.
    void SetCurrentHP(float hp);
    // The reduced hit: ignores immortality, opens no window, never kills.
    void TakeDamage(float dmg);
    void DeadEffect();
    // Death without a killer; nothing once the character is dead.
    void KillInstantly();

protected:
    void Start() override;
    void Update() override;

private:
    Character* OwnerCharacter() const;

    engine::Ref<Character> character;
    float currentHP_ = 0;
    float onBeingHitInterval = 0;
    engine::Event<> onDeathEvt_;
    engine::Event<> onReset_;
    engine::Event<int, float, glm::vec3> onHitEvent_;
};
