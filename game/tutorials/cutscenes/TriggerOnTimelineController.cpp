/*
 * Steps through a list of notices, one per timeline signal, and hands the game back to the player
 * once the list is used up. Start hides the gameplay UI and binds OnChange; a "TriggerSwap" signal
 * then goes through OnChange to ChangeInfor, which uses index to choose between the next card and
 * the ending.
 */
#include "game/tutorials/cutscenes/TriggerOnTimelineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "game/render_tools/CustomRenderingFixedSize.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"
#include "game/ui/CutsceneController.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(TriggerOnTimelineController, "TriggerOnTimelineController") {
    t.Field("data", &TriggerOnTimelineController::data).Field("cam", &TriggerOnTimelineController::cam);
}

void TriggerOnTimelineController::Start() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->EnableGameplayUI(false);
    if (engine::Camera* c = cam.Get())
        if (auto* fixed = engine::SceneSingleton<CustomRenderingFixedSize>::Instance()) fixed->AddCustomCamera(c);
    // The callback checks a Ref instead of holding a bare this, so a copy of OnChange that
    // outlives the component does nothing.
    engine::Ref<TriggerOnTimelineController> self(this);
    OnChange = [self] {
        if (self) self->ChangeInfor();
    };
    currentData = data;
    index = 0;
}

void TriggerOnTimelineController::TriggerSwap() {
    if (OnChange) OnChange();
}

void TriggerOnTimelineController::OnTimelineSignal(const std::string& name) {
    if (name == "TriggerSwap") TriggerSwap();
}

void TriggerOnTimelineController::ChangeInfor() {
    const size_t count = currentData ? currentData->listNotice.size() : 0;
    CutsceneController* controls = CutsceneController::Instance();
    // With two notices, the first two signals show entries 0 and 1, and the third finds index 2
    // and ends the opening. Missing data counts as an empty list, so the first signal ends it. The
    // index does not move here, so further signals repeat the ending.
    if (static_cast<size_t>(index) >= count) {
        if (TutorialHooks::startMissionClock)
            TutorialHooks::startMissionClock();
        else
            GT_CLOG_INFO("no story mission service; the mission clock does not start");
        if (controls) controls->TurnOnOffInput(true);
        if (TutorialHooks::showMissionInfo)
            TutorialHooks::showMissionInfo(false, "", "");
        if (engine::Camera* c = cam.Get()) c->SetEnabled(false);
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->EnableGameplayUI(true);
        return;
    }
    if (controls) controls->TurnOnOffInput(false);
    const Notice& notice = currentData->listNotice[static_cast<size_t>(index)];
    if (TutorialHooks::showMissionInfo)
        TutorialHooks::showMissionInfo(true, notice.name, notice.description);
    else
        GT_CLOG_INFO("no mission info card; notice '" << notice.name << "' is not shown");
    ++index;
}
