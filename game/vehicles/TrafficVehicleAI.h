#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
class CharacterControlEntity;
class VehicleController;

// Drives a car's physics controller at the player along navigation-mesh corners, without lanes:
// a path once a second, the next corner turned into steering, forward or reverse, braking into
// the corner, then one controller step. Stops for good once the player is near.
class TrafficVehicleAI : public engine::Component {
    GT_TYPE(TrafficVehicleAI, engine::Component)
public:
    static constexpr float DistanceToStopInVehicle = 15;
    static constexpr float DistanceToStopOnFoot = 5;
    static constexpr float DistanceToSwitchNewPoint = 4;
    static constexpr float DistanceMinimumTarget = 5;
    static constexpr float kSpeedFar = 40;

    // Where paths come from: the navigation mesh unless something is put in between.
    using PathRequest = std::function<void(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& out)>;
    static inline PathRequest RequestNewPath;

    engine::Ref<VehicleController> targetVehicle;
    float maxSteerRequest = 50;
    int maxFrameSlowdown = 25;
    float defaultSlowdownDistance = 5;
    std::vector<engine::Ref<engine::Transform>> transforms;
    engine::Ref<engine::Transform> vehicleTransform;
    engine::Ref<engine::Rigidbody> vehicleRb;
    std::vector<glm::vec3> lastPath;
    std::vector<glm::vec3> currentPath;
    int currentIndex = 0;
    float elapsed = 0;
    engine::Ref<CharacterControlEntity> cachedPlayerControlEntity;
    glm::vec3 targetPosition{0};
    glm::vec3 debugPosition{0};

    bool IsFirstTimeReachedTarget() const { return isFirstTimeReachedTarget_; }
    void SetIsFirstTimeReachedTarget(bool value) { isFirstTimeReachedTarget_ = value; }

    void ManualFixedUpdate();
    void ForceStopVehicle();
    bool IsArrivedOnTarget();
    glm::vec3 GetPositionOnPath() const;

protected:
    void OnEnable() override;

private:
    void RefreshPath(const glm::vec3& from, glm::vec3 to);
    void WriteStop();

    bool isFirstTimeReachedTarget_ = false;
    bool loggedSteerAngle_ = false;
    bool loggedSlowdown_ = false;
};
