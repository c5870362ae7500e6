/*
 * Each frame the view is moved towards the wheelie pose or back to rest, and then one wheel angle
 * is copied from the reference wheel. On the way up the height already gained sets how far the
 * view may turn, so the tilt follows the lift. Both wheel references are needed even for the lift;
 * without a view only the wheel is updated.
 */
#include "game/vehicles/BikeWheelieComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace math = engine::math;

GT_DEFINE_TYPE(BikeWheelieComponent, "BikeWheelieComponent") {
    t.Field("_view", &BikeWheelieComponent::_view)
        .Field("wheelieSpeed", &BikeWheelieComponent::wheelieSpeed)
        .Field("wheeliePosition", &BikeWheelieComponent::wheeliePosition)
        .Field("wheelieEulerAngle", &BikeWheelieComponent::wheelieEulerAngle)
        .Field("targetFrontWheel", &BikeWheelieComponent::targetFrontWheel)
        .Field("refFrontWheelTf", &BikeWheelieComponent::refFrontWheelTf);
}

namespace {
// Towards `to` by at most maxDegrees; a negative step turns away.
glm::quat TurnTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot this
    // close to 1 counts as arrived, which also avoids dividing by a tiny angle.
    const float dot = std::abs(glm::dot(from, to));
    if (dot > 0.999999f) return to;
    const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * math::kRad2Deg;
    if (angle == 0) return to;
    // The cap at 1 prevents overshoot: 90 degrees apart with a step of 3 gives 1/30 of the way. A
    // negative step has no lower cap, which is why the slerp must be unclamped.
    return math::SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// A pose with no height to lift to has no step to turn by.
float PerHeight(float value, float height) {
    return height != 0 ? value / height : 0.0f;
}
}  // namespace

void BikeWheelieComponent::Start() {
    _bikeController = GetComponent<IVehicleController>();
}

void BikeWheelieComponent::Update() {
    engine::Transform* wheel = targetFrontWheel.Get();
    engine::Transform* refWheel = refFrontWheelTf.Get();
    if (!wheel || !refWheel) return;
    engine::Transform* view = _view.Get();
    const float dt = engine::Time::DeltaTime();
    if (view) {
        if (isWheelie_) {
            const IVehicleController* bike = _bikeController.Get();
            const float speed = bike ? bike->CurrentSpeed() : 0.0f;
            // Below this speed with the action held, the pose stays as it is; it sinks only once
            // the action is released.
            if (speed > wheelieSpeed) {
                // Read before the position changes, so the turn uses the height at the start of
                // the frame. With a wheelie height of 0.5, a view at 0.25 may turn 0.5 degrees.
                const float h = view->GetLocalPosition().y;
                view->SetLocalPosition(
                    math::Lerp(view->GetLocalPosition(), wheeliePosition, math::Clamp01(dt)));
                view->SetLocalRotation(TurnTowards(view->GetLocalRotation(),
                                                   math::FromEulerDegrees(wheelieEulerAngle),
                                                   PerHeight(h, wheeliePosition.y)));
            }
        } else {
            const float yaw = view->GetLocalEulerAngles().y;
            // Goes down at one unit per second and stops exactly at zero, whereas the lift covers
            // a share of the remaining distance each frame and so slows as it nears the pose.
            view->SetLocalPosition(math::MoveTowards(view->GetLocalPosition(), glm::vec3(0), dt));
            view->SetLocalRotation(TurnTowards(view->GetLocalRotation(), glm::quat(1, 0, 0, 0),
                                               PerHeight(1.0f - yaw, wheeliePosition.y)));
        }
    }
    // Only z is replaced, by the reference wheel's x angle; x and y keep the wheel's own values.
    const glm::vec3 own = wheel->GetLocalEulerAngles();
    wheel->SetLocalEulerAngles(glm::vec3(own.x, own.y, refWheel->GetLocalEulerAngles().x));
}
