/*
 * Passes the game's view requests on to the camera rig. Start takes the two cameras set on the
 * component, finds the vehicle camera and the brain on the main camera's object, and records the
 * orbit camera's first targets; the setters then forward targets, axes, blend and clear settings.
 * Each rig part is tested before use, so a call whose part is absent skips it. The far clip has
 * its own path, from the settings preset through OnSettingChanged to SetDistanceView.
 */
#include "game/framework/CameraManager.h"

#include "engine/cinema/BlendDefinition.h"
#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "game/framework/SettingManager.h"
#include "game/render_tools/GameplayCullingSystem.h"

// Only these two references are exposed as fields; the vehicle camera and the brain are looked up
// in Start.
GT_DEFINE_TYPE(CameraManager, "CameraManager") {
    t.Field("TPScamera", &CameraManager::TPScamera).Field("targetCamera", &CameraManager::targetCamera);
}

CameraManager* CameraManager::Instance() {
    return engine::SceneSingleton<CameraManager>::Instance();
}

void CameraManager::Awake() {
    // The gameplay culling measures from our main camera; it asks each frame until there is one.
    GameplayCullingSystem::CameraSource = [] {
        // The manager is looked up on each call instead of captured, so the callback holds no
        // pointer to one that has been destroyed.
        CameraManager* cameras = Instance();
        return cameras ? cameras->mainCam() : nullptr;
    };
}

void CameraManager::Start() {
    if (engine::FreeLookCamera* tps = TPScamera.Get()) {
        // ResetTPS goes back to these two, so a retarget made before Start would be recorded as
        // the original.
        _originalFollow = tps->follow;
        _originalLookAt = tps->lookAt;
    } else {
        GT_LOG_ERROR("CameraManager on " << GetGameObject().GetName() << ": no orbit camera set");
    }
    if (engine::Camera* cam = targetCamera.Get()) {
        // This has to come before DisableVehicleCamera below, which works through the reference
        // set here.
        vehicleCameraController = cam->GetComponent<engine::VehicleFollowCamera>();
        brain = cam->GetComponent<engine::CameraBrain>();
        if (!brain) GT_CLOG_ERROR("the main camera has no camera brain");
    } else {
        GT_LOG_ERROR("CameraManager on " << GetGameObject().GetName() << ": no main camera set");
    }
    if (SettingManager* settings = SettingManager::Instance()) {
        // The current preset is applied directly, so the far clip does not wait for the first
        // change event.
        SetDistanceView(settings->CurrentPreset().DistanceViewType);
        settings->OnSettingChangedEvt().Add(this, &CameraManager::OnSettingChanged);
        // Kept so that OnDestroy unsubscribes from the same manager it subscribed to.
        settings_ = settings;
    }
    DisableVehicleCamera();
    if (engine::Camera* cam = targetCamera.Get()) {
        engine::Transform& t = cam->GetTransform();
        // The aim target is the first child, so the order of the camera's children matters.
        if (t.ChildCount() > 0)
            _aimTarget = t.GetChild(0);
        else
            GT_CLOG_ERROR("the main camera has no child to serve as the aim target");
    }
    // Set even when a camera was missing: it tells that Start has run, not that the rig is
    // complete.
    isInit_ = true;
}

void CameraManager::OnDestroy() {
    if (SettingManager* settings = settings_.Get())
        settings->OnSettingChangedEvt().Remove(this, &CameraManager::OnSettingChanged);
}

void CameraManager::OnSettingChanged(SettingPreset preset) {
    SetDistanceView(preset.DistanceViewType);
}

CameraRay CameraManager::ForwardRay() const {
    engine::Camera* cam = targetCamera.Get();
    if (!cam) return CameraRay{};
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre. Without a camera the caller
    // gets the default ray, from the world origin along +z.
    const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    return CameraRay{ray.origin, ray.direction};
}

void CameraManager::SetMouseLook(float mouseX, float mouseY) {
    if (engine::FreeLookCamera* tps = TPScamera.Get()) {
        tps->xAxis.inputAxisValue = mouseX;
        tps->yAxis.inputAxisValue = mouseY;
    }
}

// The look-at target comes first here but second in SetThirdPersonTarget, and both have the same
// type, so the compiler cannot catch a swap. A null is stored as given.
void CameraManager::SetTPSCamera(engine::Transform* lookat, engine::Transform* follow) {
    if (engine::FreeLookCamera* tps = TPScamera.Get()) {
        tps->lookAt = lookat;
        tps->follow = follow;
    }
}

void CameraManager::SetThirdPersonTarget(engine::Transform* Follow, engine::Transform* LookAt) {
    engine::FreeLookCamera* tps = TPScamera.Get();
    if (!tps) return;
    tps->follow = Follow;
    if (LookAt) tps->lookAt = LookAt;
}

void CameraManager::ResetTPS() {
    if (engine::FreeLookCamera* tps = TPScamera.Get()) {
        tps->follow = _originalFollow;
        tps->lookAt = _originalLookAt;
    }
}

void CameraManager::CustomSetPosCamTPS(float x, float y) {
    tpsAxisX = x;
    tpsAxisY = y;
    if (engine::FreeLookCamera* tps = TPScamera.Get()) {
        tps->xAxis.value = x;
        tps->yAxis.value = y;
    }
}

void CameraManager::EnableTPSCamera(bool enable) {
    if (engine::FreeLookCamera* tps = TPScamera.Get()) tps->SetEnabled(enable);
}

void CameraManager::SetVehicleTarget(engine::Transform* vehicle) {
    engine::VehicleFollowCamera* follow = vehicleCameraController.Get();
    if (!follow) return;
    if (!vehicle) {
        follow->SetEnabled(false);
        return;
    }
    // The target is set before enabling, so the camera does not come on with the previous vehicle.
    follow->target = vehicle;
    follow->SetEnabled(true);
}

void CameraManager::DisableVehicleCamera() {
    if (engine::VehicleFollowCamera* follow = vehicleCameraController.Get()) follow->SetEnabled(false);
}

void CameraManager::SetBlendMode(const engine::BlendDefinition& blend) {
    if (engine::CameraBrain* b = brain.Get()) b->SetDefaultBlend(blend);
}

void CameraManager::SetCameraClearFlag(CameraClearFlags flags) {
    clearFlags = flags;
    backgroundColor = engine::Color{0, 0, 0, 1};
    if (engine::Camera* cam = targetCamera.Get()) {
        // The cast needs both enums to keep the same numeric values.
        cam->clearFlags = static_cast<engine::CameraClearFlags>(flags);
        cam->backgroundColor = backgroundColor;
    }
}

bool CameraManager::FarClipForDistanceView(int distanceViewType, float& farClip) {
    switch (distanceViewType) {
        case 0:
            farClip = 200;
            return true;
        case 1:
            farClip = 450;
            return true;
        case 2:
            farClip = 600;
            return true;
        default:
            return false;
    }
}

void CameraManager::SetDistanceView(int distanceViewType) {
    float farClip = 0;
    // An unknown value leaves here, so the initial 0 never reaches the lens: 1 sets 450, while 3
    // keeps the current far clip.
    if (!FarClipForDistanceView(distanceViewType, farClip)) return;
    if (engine::FreeLookCamera* tps = TPScamera.Get()) tps->lens.farClipPlane = farClip;
}
