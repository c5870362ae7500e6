/*
 * Steers a camera from the mouse and one key. Yaw is read back from the transform on each frame of
 * a drag, while pitch is accumulated in rotY so that it can be limited.
 */
#include "game/framework/dev/LookCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/dev/DevTools.h"

GT_DEFINE_TYPE(LookCamera, "LookCamera") {
    t.Field("speedNormal", &LookCamera::speedNormal)
        .Field("speedFast", &LookCamera::speedFast)
        .Field("mouseSensitivityX", &LookCamera::mouseSensitivityX)
        .Field("mouseSensitivityY", &LookCamera::mouseSensitivityY);
}

void LookCamera::Awake() {
    DevTools::Off(*this);
}

void LookCamera::Start() {
    // Without this, physics could turn the body against the mouse look.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
}

void LookCamera::Update() {
    using engine::Input;
    engine::Transform& t = GetTransform();
    if (Input::GetMouseButton(1)) {
        const float yaw = t.GetLocalEulerAngles().y + Input::GetAxis("Mouse X") * mouseSensitivityX;
        // With rotY at 80, an axis value of 3 and sensitivity 5 give 95, which is clamped to 89.5,
        // short of vertical.
        rotY = std::clamp(rotY + Input::GetAxis("Mouse Y") * mouseSensitivityY, -kPitchLimit, kPitchLimit);
        t.SetLocalEulerAngles(glm::vec3(-rotY, yaw, 0));
    }
    if (Input::GetKey(engine::KeyCode::U)) t.SetLocalPosition(glm::vec3(0, kJumpHeight, 0));
}
