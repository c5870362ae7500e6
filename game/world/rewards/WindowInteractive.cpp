#include "game/world/rewards/WindowInteractive.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "game/world/rewards/RefuseIdTransfer.h"
#include "engine/core/Time.h"
#include "game/world/rewards/OpenCloseMotion.h"

GT_DEFINE_TYPE(WindowInteractive::DoorGraphic, "WindowInteractive.DoorGraphic") {
    t.Field("DoorTransform", &WindowInteractive::DoorGraphic::DoorTransform)
        .Field("OpenAngle", &WindowInteractive::DoorGraphic::OpenAngle)
        .Field("CloseAngle", &WindowInteractive::DoorGraphic::CloseAngle);
}

GT_DEFINE_TYPE(WindowInteractive, "WindowInteractive") {
    t.Field("interactTime", &WindowInteractive::interactTime).Field("doors", &WindowInteractive::doors);
}

bool WindowInteractive::TransferID(Entity*) {
    return RefuseIdTransfer(*this, "WindowInteractive");
}

void WindowInteractive::OnInteract(Interactor*) {
    open_close::Toggle(_isOpen, _currentTime, _currentDelta, interactTime);
}

void WindowInteractive::Update() {
    const float t = open_close::Advance(_currentTime, _currentDelta, interactTime, engine::Time::DeltaTime());
    if (t < 0) return;
    for (DoorGraphic& panel : doors) {
        engine::Transform* tf = panel.DoorTransform.Get();
        if (!tf) continue;
        const glm::vec3 target = _isOpen ? panel.OpenAngle : panel.CloseAngle;
        tf->SetLocalPosition(t >= 1 ? target : glm::mix(tf->GetLocalPosition(), target, t));
    }
}
