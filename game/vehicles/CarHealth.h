#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/IVehicleCrashSource.h"

class KitCarController;
class KitVehicleDamage;

// The crash counter of car-controller-kit vehicles: heavy impacts near the end block the
// car's control and raise a crash.
class CarHealth : public engine::Component, public IVehicleCrashSource {
    GT_TYPE(CarHealth, engine::Component)
public:
    static constexpr float kCrashForce = 25.0f;

    engine::Ref<KitCarController> carController;
    engine::Ref<KitVehicleDamage> damageController;
    float MaxHealth = 100;
    float CurrentHealth = 0;
    engine::Event<> OnCrashEvt;

    void OnDamageCallback(glm::vec3 point, glm::vec3 force, glm::vec3 normal, float massFactor);

    // A crash throws the seated character into a ragdoll.
    engine::Event<>& CrashEvt() override { return OnCrashEvt; }
    bool IsBike() const override { return false; }
    float CrashForce() const override { return kCrashForce; }

protected:
    void Start() override;
    void OnDestroy() override;
};
