/*
 * Moves each window panel's local position toward its open or shut end, skipping panels without a
 * transform.
 */
#include "game/world/rewards/WindowInteractive.h"

#include <glm/common.hpp>

GT_DEFINE_TYPE(WindowInteractive::DoorGraphic, "WindowInteractive.DoorGraphic") {
    t.Field("DoorTransform", &WindowInteractive::DoorGraphic::DoorTransform)
        .Field("OpenAngle", &WindowInteractive::DoorGraphic::OpenAngle)
        .Field("CloseAngle", &WindowInteractive::DoorGraphic::CloseAngle);
}

GT_DEFINE_TYPE(WindowInteractive, "WindowInteractive") {
    t.Field("doors", &WindowInteractive::doors);
}

void WindowInteractive::MoveToward(float t) {
    for (DoorGraphic& panel : doors) {
        engine::Transform* tf = panel.DoorTransform.Get();
        if (!tf) continue;
        const glm::vec3 target = _isOpen ? panel.OpenAngle : panel.CloseAngle;
        // Blends from the current position, not the starting one: 0 toward 1 gives 0.5 at t = 0.5,
        // then 0.8 at t = 0.6.
        tf->SetLocalPosition(t >= 1 ? target : glm::mix(tf->GetLocalPosition(), target, t));
    }
}
