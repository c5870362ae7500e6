/*
 * Hides the on-screen controls for a second at each request. FadeInOut keeps the routine's handle
 * in Faded so that a new request can stop the one still waiting. Start only fills in _cameraFade
 * when it is unset.
 */
#include "game/ui/CutsceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/ui/CameraFade.h"

GT_DEFINE_TYPE(CutsceneController, "CutsceneController") {
    t.Field("_cameraFade", &CutsceneController::_cameraFade).Field("InputManager", &CutsceneController::InputManager);
}

CutsceneController* CutsceneController::Instance() {
    return engine::SceneSingleton<CutsceneController>::Instance();
}

void CutsceneController::Start() {
    if (_cameraFade) return;
    if (CameraManager* cm = CameraManager::Instance())
        if (engine::Camera* cam = cm->mainCam()) _cameraFade = engine::Ref<CameraFade>(cam->GetComponent<CameraFade>());
}

void CutsceneController::FadeInOut() {
    // Without the stop, calls at 0 s and 0.6 s would bring the controls back at 1 s instead of 1.6
    // s.
    if (Faded.IsRunning()) StopRoutine(Faded);
    Faded = StartRoutine(FadeInOutRoutine());
}

engine::Routine CutsceneController::FadeInOutRoutine() {
    TurnOnOffInput(false);
    co_await engine::WaitForSeconds(1);
    TurnOnOffInput(true);
}

void CutsceneController::TurnOnOffInput(bool value) {
    engine::GameObject* controls = InputManager.Get();
    if (controls && controls->ActiveSelf() != value) controls->SetActive(value);
}
