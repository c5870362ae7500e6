/*
 * Forwards tutorial and hint completions to the analytics service as an event name with one
 * parameter. Awake subscribes to three static events, each handler picks the event name, and the
 * local Send delivers it.
 */
#include "game/analytics/IngameAnalyticsHandler.h"

#include "game/services/ThirdPartyPlugin.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/tutorials/hints/HintModuleVer2.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"

GT_DEFINE_TYPE(IngameAnalyticsHandler, "IngameAnalyticsHandler") {}

namespace {
void Send(const std::string& name, const std::string& param) {
    // Without an analytics service the event is lost; nothing is queued for later.
    if (IAnalytics* analytics = ThirdPartyPlugin::Analytics()) analytics->LogEventCustom(name, param);
}
}  // namespace

void IngameAnalyticsHandler::Awake() {
    CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Add(
        this, &IngameAnalyticsHandler::CutsceneAndTutorialManager_OnCutSceneCompleteBigStep);
    HintModuleVer2::OnFinishHinted.Add(this, &IngameAnalyticsHandler::HintModuleVer2_OnFinishHinted);
    MainMenuTutorial::OnMainMenuTutorialFinish.Add(
        this, &IngameAnalyticsHandler::MainMenuTutorial_OnMainMenuTutorialFinish);
}

// The events are static and outlive this component. Each Remove must name the same object and
// method as its Add in Awake, so change both together.
void IngameAnalyticsHandler::OnDestroy() {
    CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Remove(
        this, &IngameAnalyticsHandler::CutsceneAndTutorialManager_OnCutSceneCompleteBigStep);
    HintModuleVer2::OnFinishHinted.Remove(this, &IngameAnalyticsHandler::HintModuleVer2_OnFinishHinted);
    MainMenuTutorial::OnMainMenuTutorialFinish.Remove(
        this, &IngameAnalyticsHandler::MainMenuTutorial_OnMainMenuTutorialFinish);
}

void IngameAnalyticsHandler::CutsceneAndTutorialManager_OnCutSceneCompleteBigStep(int step) {
    static constexpr const char* chapters[] = {"1_follow_ruvizu_out_of_gym", "2_follow_ruvizu_by_vehicle",
                                               "3_escape_police", "4_destroy_enemy"};
    // Steps count from 1 and the table from 0: step 3 sends "3_escape_police". Steps outside 1 to
    // 4 send nothing, which also keeps the index within the table.
    if (step >= 1 && step <= 4) Send("finish_ingame_tutorial", chapters[step - 1]);
}

void IngameAnalyticsHandler::HintModuleVer2_OnFinishHinted(const std::string& hintId) {
    Send("finish_hint", hintId);
}

void IngameAnalyticsHandler::MainMenuTutorial_OnMainMenuTutorialFinish(const std::string& text) {
    Send("finish_mainmenu_tutorial", text);
}
