/*
 * Orbits a camera around a target point from yaw, pitch and distance. LateUpdate turns mouse and
 * keyboard input into changes to those values, and Apply limits them and writes the transform.
 * Without input support only Apply runs.
 */
#include "engine/platform/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#if GRIDTOWN_HAVE_INPUT
#include "engine/input/Input.h"
#endif

namespace engine {

GT_DEFINE_TYPE(OrbitCamera, "OrbitCamera") {
    t.Field("target", &OrbitCamera::target);
    t.Field("distance", &OrbitCamera::distance);
    t.Field("yaw", &OrbitCamera::yaw);
    t.Field("pitch", &OrbitCamera::pitch);
    t.Field("minDistance", &OrbitCamera::minDistance);
    t.Field("maxDistance", &OrbitCamera::maxDistance);
}

void OrbitCamera::Apply() {
    // Stopping short of 90 degrees keeps the view from going vertical, where the flattened forward
    // vector in LateUpdate would have no length.
    pitch = std::clamp(pitch, -85.0f, 85.0f);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    glm::quat rot = math::FromEulerDegrees({pitch, yaw, 0});
    Transform& t = GetTransform();
    // The camera looks along its +Z: with no rotation and distance 10 it sits at target + (0, 0,
    // -10).
    t.SetPositionAndRotation(target - rot * glm::vec3(0, 0, distance), rot);
}

void OrbitCamera::LateUpdate() {
#if GRIDTOWN_HAVE_INPUT
    // Unscaled time keeps the keys working when game time is slowed or stopped.
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 mouse = Input::MouseDelta();
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetMouseButton(0) || Input::GetMouseButton(1)) {
        yaw += mouse.x * degreesPerPixel;
        pitch -= mouse.y * degreesPerPixel;
    }
    const Transform& t = GetTransform();
    glm::vec3 flatForward = math::Normalize(glm::vec3(t.Forward().x, 0, t.Forward().z));
    glm::vec3 flatRight = math::Normalize(glm::vec3(t.Right().x, 0, t.Right().z));
    // Panning grows with distance: at distance 10 one pixel moves the target 0.02 units.
    if (Input::GetMouseButton(2))
        target -= (flatRight * mouse.x + glm::vec3(0, mouse.y, 0)) * (distance * 0.002f);
    const float h = (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) -
                    (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    const float v = (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
                    (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
    if (shift) {
        target += (flatRight * h + flatForward * v) * (distance * 0.5f * dt);
    } else {
        yaw -= h * keyDegreesPerSecond * dt;
        pitch += v * keyDegreesPerSecond * dt;
    }
    float zoom = -Input::MouseScrollDelta().y * zoomPerNotch;
    if (Input::GetKey(KeyCode::Q)) zoom -= dt;
    if (Input::GetKey(KeyCode::E)) zoom += dt;
    // The exponential scales distance and keeps it positive, and equal steps in and out cancel.
    // Holding Q for one second leaves about 37% of it.
    distance *= std::exp(zoom);
#endif
    Apply();
}

}  // namespace engine
