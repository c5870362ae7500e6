#pragma once
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/vehicles/VehicleAnimation.h"

namespace engine {
class GameObject;
}
class CharacterEntityControlGraphic;
class IVehicleController;
class VehicleInteractive;

// A motorbike's graphic: holds the rider's hands and feet on the bike through the rider's limb
// rig every frame and leans the rider's seat with the steering.
class MotorbikeGraphicController : public VehicleAnimation {
    GT_TYPE(MotorbikeGraphicController, VehicleAnimation)
public:
    struct LimbGoal {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 hint{0};
    };
    // Slower than this (or rolling backwards) the left foot rests on the ground.
    static constexpr float kFootRestSpeed = 2.0f;

    engine::Ref<engine::Transform> LeftHandTarget, LeftHandHint, RightHandTarget, RightHandHint;
    engine::Ref<engine::Transform> RightLegTarget, RightLegHint, LeftLegTarget, LeftLegHint;
    engine::Ref<VehicleInteractive> vehicleInteractive;
    // The seated rider's limb rig, or none.
    engine::Ref<CharacterEntityControlGraphic> _targetRigController;
    IVehicleController* _bikeController = nullptr;
    engine::Ref<engine::Component> bikeControllerComponent;
    engine::Ref<engine::Transform> sitPoint;
    engine::Ref<engine::Transform> footRestPoint;

    void Entrance() override {}
    void Exit() override {}
    void UpdateProcess(float delta) override;

    struct LimbPoints {
        engine::Transform* target = nullptr;
        engine::Transform* hint = nullptr;
    };
    // The four limbs' target and hint points for the bike's present state, indexed by FREE_RIG.
    std::array<LimbPoints, 4> LimbTargets(const IVehicleController& bike) const;
    // The same as world poses, as they stand now.
    std::array<LimbGoal, 4> ComputeLimbGoals(const IVehicleController& bike) const;
    // The seat lean, Euler degrees.
    static glm::vec3 SeatLean(const IVehicleController& bike);

    void OnSetDriverEntity(engine::GameObject* driver);
    void OnReleaseControl() { _targetRigController = nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
