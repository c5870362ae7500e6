/*
 * Maps three keys to camera switches and an impulse, keeping at most one of the two cameras
 * enabled after each toggle.
 */
#include "app/demo/CinemaDemoKeys.h"

#include "engine/input/Input.h"

namespace gridtown {

using engine::Input;
using engine::KeyCode;

GT_DEFINE_TYPE(CinemaDemoKeys, "CinemaDemoKeys") {
    t.Field("secondCamera", &CinemaDemoKeys::secondCamera);
    t.Field("dollyCamera", &CinemaDemoKeys::dollyCamera);
    t.Field("shaker", &CinemaDemoKeys::shaker);
}

void CinemaDemoKeys::Toggle(engine::VirtualCameraBase* camera) {
    if (!camera) return;
    // The new state is read before anything changes. With the second camera on, V turns it off and
    // the dolly on; another V turns the dolly off, leaving neither.
    const bool on = !camera->IsEnabled();
    for (engine::VirtualCameraBase* other : {secondCamera.Get(), dollyCamera.Get()})
        if (other && other != camera) other->SetEnabled(false);
    camera->SetEnabled(on);
}

void CinemaDemoKeys::Shake() {
    if (engine::ImpulseSource* s = shaker.Get()) s->GenerateImpulse();
}

void CinemaDemoKeys::Update() {
    if (Input::GetKeyDown(KeyCode::C)) Toggle(secondCamera.Get());
    if (Input::GetKeyDown(KeyCode::V)) Toggle(dollyCamera.Get());
    if (Input::GetKeyDown(KeyCode::Space)) Shake();
}

}  // namespace gridtown
