/*
 * Chooses between two cameras by giving the selected one the higher priority. Start puts the orbit
 * camera in front, Tab flips CameraType, and Update brings the priorities in line with it.
 */
#include "game/framework/dev/VirtualCameraToggle.h"

#include "engine/cinema/FixedCamera.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/input/Input.h"
#include "game/framework/dev/DevTools.h"

GT_DEFINE_TYPE(VirtualCameraToggle, "VirtualCameraToggle") {
    t.Field("virtualCameraBack", &VirtualCameraToggle::virtualCameraBack)
        .Field("freeLookCamera", &VirtualCameraToggle::freeLookCamera);
}

void VirtualCameraToggle::Awake() {
    DevTools::Off(*this);
}

void VirtualCameraToggle::Start() {
    CameraType = 0;
    if (auto* orbit = freeLookCamera.Get()) orbit->priority = kFront;
    if (auto* fixed = virtualCameraBack.Get()) fixed->priority = kBack;
}

void VirtualCameraToggle::Update() {
    engine::FreeLookCamera* orbit = freeLookCamera.Get();
    engine::FixedCamera* fixed = virtualCameraBack.Get();
    // The key is read before the null check, so a press still counts while a camera is missing and
    // takes effect once both are present.
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) CameraType = CameraType == 0 ? 1 : 0;
    if (!orbit || !fixed) return;
    // Priorities are written just when the wrong camera leads. After a switch to type 1, fixed at
    // 9 is below orbit at 10, so they swap; on the next frame neither branch applies.
    if (CameraType == 0 && orbit->priority < fixed->priority) {
        orbit->priority = kFront;
        fixed->priority = kBack;
    } else if (CameraType == 1 && fixed->priority < orbit->priority) {
        orbit->priority = kBack;
        fixed->priority = kFront;
    }
}
