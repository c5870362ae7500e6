/*
 * Remembers the handlebar's local rotation at start and, late in the frame, sets the bar to that
 * rest rotation turned about its local Y axis by the steering angle, so the turn does not build up
 * from frame to frame.
 */
#include "game/vehicles/MotorbikeController.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(MotorbikeController, "MotorbikeController") {
    t.Field("HandleBar", &MotorbikeController::HandleBar);
}

void MotorbikeController::Awake() {
    VehicleController::Awake();
    if (engine::Transform* bar = HandleBar.Get()) HandlebarAwakeRotation = bar->GetLocalRotation();
}

void MotorbikeController::LateUpdate() {
    engine::Transform* bar = HandleBar.Get();
    if (!bar) return;
    bar->SetLocalRotation(HandlebarAwakeRotation *
                          glm::angleAxis(m_steerAngle * engine::math::kDeg2Rad, glm::vec3(0, 1, 0)));
}
