#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IObjectHealth.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class VehicleInteractive;

// The hit points of a drivable vehicle. At zero it wrecks the vehicle: explosion reaction,
// police report, the seat's death handling, an upward throw and a push of what is near.
class VehicleHealth : public engine::Component, public IObjectHealth {
    GT_TYPE(VehicleHealth, engine::Component)
public:
    using OnDamageHitEvent = engine::Event<float, float>;

    float maxHP = 0;
    bool isImmotal = false;
    float currentHP = 0;
    // damage, current HP; after each accepted hit.
    OnDamageHitEvent HitEvent;
    float force = 0;
    float forceRadius = 0;
    float explosionForce = 0;
    uint32_t targetLayerMask = 0;
    int totalAffectedNum = 0;
    bool SkipPolice = false;

    float CurrentHP() const { return currentHP; }
    float MaxHp() const { return maxHP; }

    engine::Event<>& OnDeathEvt() override { return onDeathEvt_; }
    engine::Event<>& OnReset() override { return onReset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return onHitEvent_; }
    // The seat's entity id; -1 without a seat.
    int ID() const override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                    bool& isFatal) override;
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return currentHP > 0; }

    void ResetHealth();
    // No event.
    void SetCurrentHP(float hp) { currentHP = hp; }
    void KillInstantly();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnResetHandler();
    void ExplosionPush(const glm::vec3& position);

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<VehicleInteractive> vehicleInteractive;
    std::vector<engine::Collider*> colliders;
    engine::Event<> onDeathEvt_;
    engine::Event<> onReset_;
    engine::Event<int, float, glm::vec3> onHitEvent_;
};
