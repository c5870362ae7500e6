/*
 * Switches a demo car between driven and on foot. Start and the Interact key both go through
 * SetDriving, which keeps the flag, the car, the chase camera and the touch rig in step.
 */
#include "app/demo/PhysicsDemoKeys.h"

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

namespace gridtown {

using engine::Input;
using engine::KeyCode;
using engine::TouchControls;

GT_DEFINE_TYPE(PhysicsDemoKeys, "PhysicsDemoKeys") {
    t.Field("car", &PhysicsDemoKeys::car);
    t.Field("chaseCamera", &PhysicsDemoKeys::chaseCamera);
    t.Field("startDriving", &PhysicsDemoKeys::startDriving);
}

void PhysicsDemoKeys::Start() {
    SetDriving(startDriving);
}

void PhysicsDemoKeys::SetDriving(bool on) {
    driving_ = on;
    // Either reference may be empty; the flag and the rig still switch.
    if (DemoCarDriver* c = car.Get()) c->driving = on;
    if (engine::VehicleFollowCamera* cam = chaseCamera.Get()) cam->SetEnabled(on);
    // The rig decides which controls read live: the walker hears nothing while driving.
    TouchControls::SwitchRig(on ? "Car" : "OnFoot");
}

void PhysicsDemoKeys::Update() {
    if (TouchControls::GetKeyDown("Interact")) SetDriving(!driving_);
    // Not tied to driving_, so R also works on foot.
    if (Input::GetKeyDown(KeyCode::R))
        if (DemoCarDriver* c = car.Get()) c->Recover();
}

}  // namespace gridtown
