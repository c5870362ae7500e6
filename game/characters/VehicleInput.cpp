#include "game/characters/VehicleInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchControls.h"
#include "game/characters/InputManager.h"

GT_DEFINE_TYPE(DependentProfile, "DependentProfile") {
    t.Field("DependentObjects", &DependentProfile::DependentObjects);
}

void DependentProfile::SetActive(bool active) {
    for (const auto& obj : DependentObjects) {
        engine::GameObject* go = obj.Get();
        if (!go) continue;
        go->SetActive(active);
        if (go->GetName() == "Main Camera") GT_LOG_ERROR("Main Camera " << (active ? "True" : "False"));
    }
}

GT_DEFINE_TYPE(VehicleInput, "VehicleInput") {
    t.Field("TankProfile", &VehicleInput::TankProfile)
        .Field("CarProfile", &VehicleInput::CarProfile)
        .Field("MotorbikeProfile", &VehicleInput::MotorbikeProfile)
        .Field("rig", &VehicleInput::rig)
        .Field("specialActionKey", &VehicleInput::specialActionKey)
        .Field("exitKey", &VehicleInput::exitKey);
}

bool VehicleInput::SpecialAction() const {
    return engine::TouchControls::GetKey(specialActionKey);
}
bool VehicleInput::Exit() const {
    return engine::TouchControls::GetKeyUp(exitKey);
}

void VehicleInput::Start() {
    InputManager* manager = InputManager::Instance();
    if (!manager) {
        GT_LOG_ERROR("VehicleInput on '" << GetGameObject().GetName() << "': no input manager to listen to");
        return;
    }
    manager->OnInputSwitchEvt.Add(this, &VehicleInput::OnInputSwitch);
}

void VehicleInput::OnInputSwitch(EntityInput kind, Entity* entity) {
    TankProfile.SetActive(false);
    CarProfile.SetActive(false);
    MotorbikeProfile.SetActive(false);
    if (kind != EntityInput::CAR || !entity) return;
    if (!rig.empty()) engine::TouchControls::SwitchRig(rig);
    if (TargetVehicle) TargetVehicle(*this, *entity);
}
