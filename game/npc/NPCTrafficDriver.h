#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/vehicles/InteractiveDriver.h"

namespace engine {
class Collider;
}
class Character;
class EntityHealth;
class NPCConfig;
class NPCRagdollAvatar;
class RagdollMechanic;

// A pooled pedestrian's side of driving: taken into a seat by traffic, thrown out by a hijacker
// as a ragdoll, back on foot when it gets up.
class NPCTrafficDriver : public InteractiveDriver {
    GT_TYPE(NPCTrafficDriver, InteractiveDriver)
public:
    static constexpr float kBikeThrowForce = 150;
    static constexpr float kCarThrowForce = 25;

    engine::Ref<Character> character;
    engine::Ref<VehicleInteractive> _currentVehicleInteractive;
    engine::Ref<EntityHealth> entityHealth;
    engine::Ref<NPCRagdollAvatar> activator;
    engine::Ref<engine::Collider> _mainCollider;
    engine::Event<bool> OnArgueEvt;
    bool IsCarHijacking = false;
    int AfterHijackIndex = 0;
    bool legacyRagdollSystem = false;
    // What a driver pulled out of its car becomes once it stands: brain state and attributes.
    std::shared_ptr<NPCConfig> driverConfig;

    // Once only.
    void Initialize();
    int DriverID() const override;
    void OnSetDriverToVehicle(VehicleInteractive* vehicleInteractive) override;
    void OnReleaseDriver(const glm::vec3& direction, int nextDriverId) override;
    void RagdollOnGetUp(RagdollMechanic* mechanic);
    // The driver config's initial brain state and attributes; nothing without a config.
    void ApplyAttributes();
    void PlayArgueState(bool isArgue);

protected:
    void Start() override { Initialize(); }

private:
    bool _argueTrigger = false;
    bool _initialized = false;
};
