/*
 * Orbits the camera's follow point around the staged car from drags, pinches, the mouse wheel and
 * preset keys. Drag events only store the latest delta; LateUpdate gathers the other input and
 * Orbit applies everything once a frame. Preset angles, distance and velocity ease toward their
 * targets by a factor taken from the frame time. Start has to find the stage first, since Orbit
 * does nothing without a target.
 */
#include "game/customisation/VehicleRotate.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/customisation/ShowRoomController.h"

GT_DEFINE_TYPE(VehicleRotate, "VehicleRotate") {
    t.Field("distance", &VehicleRotate::distance)
        .Field("height", &VehicleRotate::height)
        .Field("xSpeed", &VehicleRotate::xSpeed)
        .Field("ySpeed", &VehicleRotate::ySpeed)
        .Field("yMaxLimit", &VehicleRotate::yMaxLimit)
        .Field("distanceMin", &VehicleRotate::distanceMin)
        .Field("distanceMax", &VehicleRotate::distanceMax)
        .Field("smoothTime", &VehicleRotate::smoothTime)
        .Field("groundHitPos", &VehicleRotate::groundHitPos);
}

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void VehicleRotate::Start() {
    if (ShowRoomController* room = ShowRoomController::Instance()) {
        target = room->VehicleSpawnLoaction();
        CameraMove = room->PointVehicleCustomizeFollow;
    }
    if (engine::Transform* follow = CameraMove.Get()) {
        // glm gives radians, while the orbit keeps degrees. x is the pitch and y the yaw, so the
        // orbit starts from the follow point's present angles.
        const glm::vec3 euler = glm::degrees(glm::eulerAngles(follow->GetRotation()));
        rotationXAxis = euler.x;
        rotationYAxis = euler.y;
    }
    smoothdist = distance;
}

void VehicleRotate::OnDrag(engine::PointerEventData& e) {
    _isOnDrag = true;
    InputX = e.delta.x;
    InputY = e.delta.y;
}

void VehicleRotate::OnEndDrag(engine::PointerEventData&) {
    // Orbit stops adding speed from here, but the velocity already built up still fades out.
    InputX = InputY = 0;
    _isOnDrag = false;
}

void VehicleRotate::SnappingTime(int preset) {
    if (preset < 1 || preset > 3) return;
    // A false flag marks its preset as running; Orbit sets it true again once half a second has
    // been counted down.
    snapLeft_[preset - 1] = 0.5f;
    bool* flags[3] = {&snap1, &snap2, &snap3};
    *flags[preset - 1] = false;
}

float VehicleRotate::ClampAngle(float angle, float min, float max) {
    // Takes off at most one turn before clamping: -400 becomes -40, and 370 becomes 10.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

float VehicleRotate::LowerPitchLimit(float d) {
    return glm::degrees(std::sin(-1.66f / d));
}

void VehicleRotate::LateUpdate() {
    FrameInput in;
    in.touches = engine::Input::TouchCount();
    if (in.touches >= 2)
        in.fingerDistance = glm::distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
    else
        in.fingerDistance = 0;
    // Desktop: the wheel pinches, one notch a frame.
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (in.touches < 2 && wheel != 0) {
        in.touches = 2;
        // Only the change in spread matters: from 0, one notch forward gives 1, which Orbit limits
        // to 0.3, so a target distance of 5 becomes 4.7 if the range allows.
        in.fingerDistance = startDistance + (wheel > 0 ? 1.f : -1.f);
    }
    using engine::KeyCode;
    if (engine::Input::GetKeyDown(KeyCode::Alpha1) || engine::Input::GetKeyDown(KeyCode::Keypad1))
        in.snapKey = 1;
    else if (engine::Input::GetKeyDown(KeyCode::Alpha2) || engine::Input::GetKeyDown(KeyCode::Keypad2))
        in.snapKey = 2;
    else if (engine::Input::GetKeyDown(KeyCode::Alpha3) || engine::Input::GetKeyDown(KeyCode::Keypad3))
        in.snapKey = 3;
    in.middleMouse = engine::Input::GetMouseButton(2);
    in.mouseX = engine::Input::GetAxis("Mouse X");
    in.mouseY = engine::Input::GetAxis("Mouse Y");
    Orbit(engine::Time::DeltaTime(), in);
}

void VehicleRotate::Orbit(float dt, const FrameInput& in) {
    engine::Transform* stage = target.Get();
    if (!stage) return;
    // The presets run on game time, like a wait of half a second.
    bool* flags[3] = {&snap1, &snap2, &snap3};
    // Counted before a new key is handled, so a fresh preset gets its full half second.
    for (int i = 0; i < 3; ++i) {
        if (snapLeft_[i] <= 0) continue;
        snapLeft_[i] -= dt;
        if (snapLeft_[i] <= 0) *flags[i] = true;
    }
    // The cap at 1 keeps a long frame from easing past the target.
    const float t = std::clamp(dt * smoothTime, 0.f, 1.f);
    const float d = in.touches >= 2 ? in.fingerDistance : 0.f;
    if (in.touches < 2) startDistance = 0;
    if (_isOnDrag) {
        velocityX += xSpeed * InputX * 0.02f;
        velocityY += ySpeed * InputY * 0.02f;
    }
    if (in.snapKey) SnappingTime(in.snapKey);
    // The lowest running preset wins: press 2 and then 1, and the camera heads for 1 until its
    // time is up. While one runs, drag speed does not turn the camera.
    if (!snap1) {
        rotationYAxis = Lerp(rotationYAxis, 0, t);
        rotationXAxis = Lerp(rotationXAxis, 0, t);
    } else if (!snap2) {
        rotationYAxis = Lerp(rotationYAxis, 90, t);
        rotationXAxis = Lerp(rotationXAxis, 0, t);
    } else if (!snap3) {
        rotationYAxis = Lerp(rotationYAxis, 90, t);
        rotationXAxis = Lerp(rotationXAxis, 90, t);
    } else {
        rotationYAxis += velocityX;
        rotationXAxis -= velocityY;
    }
    yMinLimit = LowerPitchLimit(distance);
    // This also holds preset 3, which aims for 90 degrees of pitch, to yMaxLimit at most.
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    toRotation = glm::quat(glm::radians(glm::vec3(rotationXAxis, rotationYAxis, 0)));
    const float delta = std::clamp(d - startDistance, -0.3f, 0.3f);
    smoothdist = std::clamp(smoothdist - delta, distanceMin, distanceMax);
    distance = Lerp(distance, smoothdist, t);
    if (in.middleMouse) {
        height -= xSpeed * in.mouseY * 0.005f;
        pan -= xSpeed * in.mouseX * 0.005f;
    }
    // The offset is in the camera's own axes. With yaw 90, pitch 0, distance 5, height 1 and no
    // pan, (0, 1, -5) turns into (-5, 1, 0) from the stage.
    negDistance = glm::vec3(pan, height, -distance);
    position = toRotation * negDistance + stage->GetPosition();
    if (engine::Transform* follow = CameraMove.Get()) {
        follow->SetRotation(toRotation);
        follow->SetPosition({position.x, std::max(position.y, groundHitPos), position.z});
    }
    velocityX = Lerp(velocityX, 0, t);
    velocityY = Lerp(velocityY, 0, t);
    // Saved last, because delta above needs the previous frame's spread.
    if (in.touches >= 2) startDistance = in.fingerDistance;
}
