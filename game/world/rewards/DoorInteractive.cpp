#include "game/world/rewards/DoorInteractive.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "game/world/rewards/RefuseIdTransfer.h"
#include "engine/core/Time.h"
#include "game/world/rewards/OpenCloseMotion.h"

GT_DEFINE_TYPE(DoorInteractive, "DoorInteractive") {
    t.Field("DoorTransform", &DoorInteractive::DoorTransform)
        .Field("openAngle", &DoorInteractive::openAngle)
        .Field("interactTime", &DoorInteractive::interactTime);
}

bool DoorInteractive::TransferID(Entity*) {
    return RefuseIdTransfer(*this, "DoorInteractive");
}

void DoorInteractive::OnInteract(Interactor*) {
    open_close::Toggle(_isOpen, _currentTime, _currentDelta, interactTime);
}

void DoorInteractive::Update() {
    const float t = open_close::Advance(_currentTime, _currentDelta, interactTime, engine::Time::DeltaTime());
    engine::Transform* door = DoorTransform.Get();
    if (t < 0 || !door) return;
    const glm::quat target = _isOpen ? glm::quat(glm::radians(openAngle)) : glm::quat(1, 0, 0, 0);
    if (t >= 1) {
        door->SetLocalRotation(target);
        return;
    }
    // Normalised lerp from where the door is now, so the swing eases out.
    const glm::quat from = door->GetLocalRotation();
    const glm::quat to = glm::dot(from, target) < 0 ? -target : target;
    door->SetLocalRotation(glm::normalize(from * (1 - t) + to * t));
}
