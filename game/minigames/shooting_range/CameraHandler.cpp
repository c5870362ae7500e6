/*
 * Turns the shooting range's aim target by the look axes. OnEnable starts a one-second wait, and
 * until it has run out LateUpdate ignores the input. After that each frame feeds Turn, which adds
 * to two stored angles and writes them to the target.
 */
#include "game/minigames/shooting_range/CameraHandler.h"

#include <algorithm>

#include "engine/cinema/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"

GT_DEFINE_TYPE(CameraHandler, "CameraHandler") {
    t.Field("virtualCamera", &CameraHandler::virtualCamera)
        .Field("aimTarget", &CameraHandler::aimTarget)
        .Field("sensitivity", &CameraHandler::sensitivity)
        .Field("maxHorizontalRotation", &CameraHandler::maxHorizontalRotation)
        .Field("minHorizontalRotation", &CameraHandler::minHorizontalRotation)
        .Field("maxVerticalRotation", &CameraHandler::maxVerticalRotation)
        .Field("minVerticalRotation", &CameraHandler::minVerticalRotation);
}

void CameraHandler::OnEnable() {
    // The lesson screen hides the camera again before a stage: a wait cut short starts over.
    if (!isInitialized) StartRoutine(WaitToStart());
}

engine::Routine CameraHandler::WaitToStart() {
    co_await engine::WaitForSeconds(1);
    isInitialized = true;
}

void CameraHandler::LateUpdate() {
    if (!virtualCamera || !isInitialized) return;
    Turn(engine::TouchControls::GetAxis("Mouse X"), engine::TouchControls::GetAxis("Mouse Y"), engine::Time::DeltaTime());
}

// The axes are scaled by time and sensitivity: with sensitivity 60 and dt 0.02, a mouseX of 1 adds
// 1.2 degrees to yInput, and a mouseY of 1 takes 1.2 from xInput.
void CameraHandler::Turn(float mouseX, float mouseY, float dt) {
    xInput -= mouseY * dt * sensitivity;
    yInput += mouseX * dt * sensitivity;
    // The stored angles themselves are clamped, so pushing past a limit builds up no excess and
    // turning back responds at once.
    xInput = std::clamp(xInput, minVerticalRotation, maxVerticalRotation);
    yInput = std::clamp(yInput, minHorizontalRotation, maxHorizontalRotation);
    // Relative to the range's own facing, so the limits hold wherever the booth stands.
    if (engine::Transform* aim = aimTarget.Get()) aim->SetLocalEulerAngles(glm::vec3(xInput, yInput, 0));
}
