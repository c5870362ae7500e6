/*
 * Turns a list of transforms by one shared step per frame, scaled by frame time.
 */
#include "game/tutorials/cutscenes/RotateEffectController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(RotateEffectController, "RotateEffectController") {
    t.Field("directionRotate", &RotateEffectController::directionRotate).Field("objs", &RotateEffectController::objs);
}

void RotateEffectController::Update() {
    // At 90 degrees per second, a 0.5 s frame gives a 45 degree step.
    const glm::quat step(glm::radians(directionRotate * engine::Time::DeltaTime()));
    for (auto& ref : objs)
        if (engine::Transform* tf = ref.Get()) tf->SetLocalRotation(tf->GetLocalRotation() * step);
}
