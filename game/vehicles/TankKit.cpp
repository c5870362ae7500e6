#include "game/vehicles/TankKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/VehicleStandardInput.h"

GT_DEFINE_TYPE(TankDriveControl, "TankDriveControl") {}

GT_DEFINE_TYPE(TankAimControl, "TankAimControl") {
    t.Field("turret", &TankAimControl::turret).Field("turnSpeed", &TankAimControl::turnSpeed);
}

GT_DEFINE_TYPE(TankFireControl, "TankFireControl") {
    t.Field("reloadTime", &TankFireControl::reloadTime);
}

void TankDriveControl::OnEnable() {
    if (auto* input = GetComponent<engine::VehicleStandardInput>()) input->SetEnabled(true);
}

void TankDriveControl::OnDisable() {
    if (auto* input = GetComponent<engine::VehicleStandardInput>()) input->SetEnabled(false);
}

void TankAimControl::Update() {
    engine::Transform* t = turret.Get();
    if (!t) return;
    const float step = std::clamp(aimInput, -1.0f, 1.0f) * turnSpeed * engine::Time::DeltaTime();
    t->SetLocalRotation(t->GetLocalRotation() * engine::math::AngleAxis(step, glm::vec3(0, 1, 0)));
}

bool TankFireControl::Fire() {
    if (!IsActiveAndEnabled() || reload_ > 0) return false;
    reload_ = reloadTime;
    return true;
}

void TankFireControl::Update() {
    if (reload_ > 0) reload_ = std::max(0.0f, reload_ - engine::Time::DeltaTime());
}
