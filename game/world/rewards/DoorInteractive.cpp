/*
 * Swings a door's local rotation between identity and the open pose, blending by the progress
 * given and snapping exactly when it reaches 1.
 */
#include "game/world/rewards/DoorInteractive.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

GT_DEFINE_TYPE(DoorInteractive, "DoorInteractive") {
    t.Field("DoorTransform", &DoorInteractive::DoorTransform).Field("openAngle", &DoorInteractive::openAngle);
}

void DoorInteractive::MoveToward(float t) {
    engine::Transform* door = DoorTransform.Get();
    if (!door) return;
    const glm::quat target = _isOpen ? glm::quat(glm::radians(openAngle)) : glm::quat(1, 0, 0, 0);
    if (t >= 1) {
        door->SetLocalRotation(target);
        return;
    }
    // Normalised lerp from where the door is now, so the swing eases out.
    const glm::quat from = door->GetLocalRotation();
    // q and -q are the same rotation; flipping the sign on a negative dot product makes the blend
    // take the short way round.
    const glm::quat to = glm::dot(from, target) < 0 ? -target : target;
    door->SetLocalRotation(glm::normalize(from * (1 - t) + to * t));
}
