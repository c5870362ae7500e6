/*
 * Feeds the text labels of two wave HUDs. DefendMissionUIController is passive: its setters write
 * whatever the caller passes. ActivitiesUIManager subscribes in Start to the wave controller and
 * its bots manager, and from then on their events drive its clock, enemy count and notice line.
 * Its Start also fills in the current mission's name and description and launches the routines
 * that fade the elements. Both HUDs share the helpers for the notice wording and for writing to a
 * label that may not be bound.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/ActivitiesUIManager.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/DefendMissionUIController.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/ModuleTexts.h"

GT_DEFINE_TYPE(DefendMissionUIController, "DefendMissionUIController") {
    t.Field("content", &DefendMissionUIController::content)
        .Field("Wave", &DefendMissionUIController::Wave)
        .Field("Timer", &DefendMissionUIController::Timer)
        .Field("Notice", &DefendMissionUIController::Notice);
}

GT_DEFINE_TYPE(ActivitiesUIManager, "ActivitiesUIManager") {
    t.Field("_enemyWavesController", &ActivitiesUIManager::_enemyWavesController)
        .Field("missionName", &ActivitiesUIManager::missionName)
        .Field("missionDescription", &ActivitiesUIManager::missionDescription)
        .Field("noticeText", &ActivitiesUIManager::noticeText)
        .Field("elements", &ActivitiesUIManager::elements)
        .Field("fadeType", &ActivitiesUIManager::fadeType)
        .Field("fadeTime", &ActivitiesUIManager::fadeTime)
        .Field("NumberEnemyOfWave", &ActivitiesUIManager::NumberEnemyOfWave)
        .Field("Clock", &ActivitiesUIManager::Clock)
        .Field("btnCloseDescription", &ActivitiesUIManager::btnCloseDescription);
}

namespace {
// WaveNotice looks for {0} without testing the result, so the marker must stay in this text:
// without it, replace would throw std::out_of_range.
constexpr const char* kWaveNotice = "Wave attack is coming in {0} sec.";

std::string WaveNotice(float seconds) {
    std::string text = kWaveNotice;
    text.replace(text.find("{0}"), 3, ModuleTexts::General(seconds));
    return text;
}

// Accepts a null label, so a HUD bound to only some of its labels still updates the rest.
void Show(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

void DefendMissionUIController::SetStatusContent(bool value) {
    engine::GameObject* body = content.Get();
    if (body && body->ActiveSelf() != value) body->SetActive(value);
}

void DefendMissionUIController::SetKillCounter(int killCounter) { Show(Wave.Get(), std::to_string(killCounter)); }

void DefendMissionUIController::SetTime(float totalSeconds) { Show(Timer.Get(), ModuleTexts::Clock(totalSeconds)); }

// Turning the notice off writes an empty string; the label object itself stays active.
void DefendMissionUIController::SetNotice(bool turnOn, float currentTimeTicker) {
    Show(Notice.Get(), turnOn ? WaveNotice(currentTimeTicker) : std::string());
}

void ActivitiesUIManager::Start() {
    SetOpacity(0);
    if (EnemyWavesController* waves = _enemyWavesController.Get()) {
        // ClearEvent comes before the handlers are added, so whatever it removes cannot include
        // them. The bots manager below is treated in the same order.
        waves->ClearEvent();
        waves->OnTick.Add(this, &ActivitiesUIManager::OnTick);
        waves->OnNewWave.Add(this, &ActivitiesUIManager::OnNewWave);
        if (BotsManager* bots = waves->GetBotsManager()) {
            bots->ClearEvent();
            bots->OnSetInforWave.Add(this, &ActivitiesUIManager::OnSetInforWave);
        }
    } else {
        GT_CLOG_WARNING("no wave controller; the clock and the enemy count stay still");
    }
    if (engine::Button* close = btnCloseDescription.Get())
        close->onClick.AddListener(this, [this] { isShowingDescription = false; });
    isShowingDescription = true;
    const MissionSystem* service = StoryService::Find();
    const Mission* mission = service ? service->GetCurrentMission() : nullptr;
    // Outside a registered mission there is nothing to describe.
    Show(missionName.Get(), mission ? mission->Name : std::string());
    Show(missionDescription.Get(), mission ? mission->Description : std::string());
    StartRoutine(FadeSequence());
}

// Alpha is clamped to the range 0 to 1, so 1.5 sets 1 and -0.2 sets 0. Empty entries in elements
// are skipped.
void ActivitiesUIManager::SetOpacity(float a) {
    for (const auto& ref : elements)
        if (engine::Graphic* g = ref.Get()) g->SetAlpha(std::clamp(a, 0.0f, 1.0f));
}

engine::Routine ActivitiesUIManager::FadeIn() {
    for (float a = 0; a <= fadeTime; a += engine::Time::DeltaTime()) {
        SetOpacity(a);
        co_await engine::WaitForFrame();
    }
}

engine::Routine ActivitiesUIManager::FadeOut() {
    for (float a = fadeTime; a >= 0; a -= engine::Time::DeltaTime()) {
        SetOpacity(a);
        co_await engine::WaitForFrame();
    }
    // The loop ends when a drops below 0, so the last value drawn can still be above it. With
    // fadeTime 1 and frames of 0.3 s it draws 1, 0.7, 0.4 and 0.1, and this line removes the
    // remaining 0.1.
    SetOpacity(0);
}

engine::Routine ActivitiesUIManager::FadeSequence() {
    StartRoutine(FadeIn());
    if (!isShowingDescription) co_return;
    // FadeIn runs as its own routine and is not awaited, so this wait holds FadeOut back while it
    // plays; both write the same alphas.
    co_await engine::WaitForSeconds(fadeTime);
    fade = StartRoutine(FadeOut());
}

void ActivitiesUIManager::OnTick(float elapsed) { Show(Clock.Get(), ModuleTexts::Clock(elapsed)); }

// With 3 left of 10 the label reads "3/10".
void ActivitiesUIManager::OnSetInforWave(int left, int total) {
    Show(NumberEnemyOfWave.Get(), std::to_string(left) + "/" + std::to_string(total));
}

void ActivitiesUIManager::OnNewWave(bool counting, float secondsLeft) {
    Show(noticeText.Get(), counting ? WaveNotice(secondsLeft) : std::string());
}
