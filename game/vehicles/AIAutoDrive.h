#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class AIAutoDriveDetector;
class Character;
class CustomVehicleAudio;
class InteractiveDriver;
class NPCGraphicData;
class SoundManager;
class TrafficVehicleAI;
class VehicleController;
class VehicleHealth;
class VehicleInteractive;

// A police car's driver: seats an officer, runs the navigation-mesh agent once per physics step
// until the car is near the player, then stops, empties the seat and tells the police response.
// Feeds the engine sound after the frame.
class AIAutoDrive : public engine::Component {
    GT_TYPE(AIAutoDrive, engine::Component)
public:
    // Starts the seated graphic's animation (its type lives in the pedestrian layer, which
    // installs this when it loads).
    static inline std::function<void(engine::GameObject& car)> InitDrivingAvatar;

    engine::Ref<VehicleController> vehicleController;
    engine::Ref<VehicleInteractive> vehicleInteractive;
    engine::Ref<VehicleHealth> vehicleHealth;
    engine::Ref<CustomVehicleAudio> vehicleAudio;
    engine::Ref<TrafficVehicleAI> vehicleAI;
    engine::Ref<Character> character;
    std::string additionalSoundKey;
    engine::Ref<AIAutoDriveDetector> driverDetector;
    engine::Ref<SoundManager> soundManager;
    std::function<void()> onFirstTimeReachedTarget;
    bool localIsFirstTimeReachedTarget = false;
    std::function<void()> onVehicleStuck;
    float stuckCheckInterval = 5;
    float remainsCheckInterval = 5;
    engine::Ref<engine::Transform> characterTransform;
    bool detectStop = false;
    float distanceToStop = 8;

    void SetTarget(Character* target);
    void SetDriver(const NPCGraphicData* targetData, InteractiveDriver* driver);
    void ResetAutoDrive();
    void GetSpawnPoints(std::vector<engine::Transform*>& out) const;
    void GetAvailableCrouchPoints(std::vector<engine::Transform*>& out) const;
    void SetOnFirstTimeReachedTarget(std::function<void()> callback) { onFirstTimeReachedTarget = std::move(callback); }
    void SetOnStuck(std::function<void()> callback) { onVehicleStuck = std::move(callback); }
    // A plain steering step toward a point; it does not step the controller.
    void SetDestination(const glm::vec3& destination);

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The end of the drive: at the player, or stuck (moved under 1 m in stuckCheckInterval).
    void HandleArrival(bool stuck = false);
    void CheckStuck();
    void OnVehicleDeath();

    glm::vec3 stuckSample_{0};
    bool hasStuckSample_ = false;
};
