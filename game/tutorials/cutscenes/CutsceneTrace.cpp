// The cutscene members of the frame trace:
//   "cutscene": {"index", "playing", "line"} or null without a cutscene player,
//   "introPlaying": bool, "cameraFadeAlpha": the main camera's cover opacity or null.
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"
#include "game/tutorials/cutscenes/DestinationIntroController.h"
#include "game/tutorials/cutscenes/SubUIController.h"
#include "game/ui/CameraFade.h"

namespace {

// Supplies three cutscene values to the frame trace through functions registered by name. Each
// function looks its objects up afresh when called and turns a missing one into null or false, so
// tracing also works in scenes without cutscenes.
engine::Value CutsceneValue() {
    CinematicManager* cinematic = CinematicManager::Instance();
    CutSceneManager* manager = cinematic ? cinematic->cutSceneManager.Get() : nullptr;
    if (!manager) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("index", manager->currentIndex);
    v.Set("playing", manager->isPlayingCutscene);
    const SubUIController* view = manager->_subUIController.Get();
    v.Set("line", view ? engine::Value(view->ShownLine()) : engine::Value());
    return v;
}

// A missing controller reads as false, not null.
engine::Value IntroPlayingValue() {
    auto* intros = engine::SceneSingleton<DestinationIntroController>::Instance();
    return engine::Value(intros && intros->IntroPlaying());
}

// Null means there is no camera or no fade component, which is distinct from an alpha of 0.
engine::Value FadeAlphaValue() {
    CameraManager* cm = CameraManager::Instance();
    engine::Camera* cam = cm ? cm->mainCam() : nullptr;
    const CameraFade* fade = cam ? cam->GetComponent<CameraFade>() : nullptr;
    return fade ? engine::Value(fade->alpha) : engine::Value();
}

// The constant exists for its initialiser: the comma expression makes the three registrations in
// order during static initialisation, then yields true. Removing it would drop all three values
// from the trace.
[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("cutscene", CutsceneValue),
                                           FrameTrace::AddValue("introPlaying", IntroPlayingValue),
                                           FrameTrace::AddValue("cameraFadeAlpha", FadeAlphaValue), true);

}  // namespace
