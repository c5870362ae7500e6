/*
 * Runs the result panel through its own events. Init has to come first; after it, raising
 * OnActive, OnIsWinner and OnShowMoneyClaim shows the panel, picks the page and starts the coin
 * count. A continue button ends the count and hides the panel.
 */
#include "game/missions/ui/MissionDoneUIController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(MissionDoneUIController, "MissionDoneUIController") {
    t.Field("content", &MissionDoneUIController::content)
        .Field("panelWin", &MissionDoneUIController::panelWin)
        .Field("pannelLose", &MissionDoneUIController::pannelLose)
        .Field("money", &MissionDoneUIController::money)
        .Field("continueBtn", &MissionDoneUIController::continueBtn)
        .Field("lerpDuration", &MissionDoneUIController::lerpDuration);
}

void MissionDoneUIController::Init() {
    // Without these removals a second Init would make each event run its handler twice.
    OnActive.RemoveAll(this);
    OnIsWinner.RemoveAll(this);
    OnShowMoneyClaim.RemoveAll(this);
    OnContinue.RemoveAll(this);
    OnActive.Add(this, &MissionDoneUIController::SetActive);
    OnIsWinner.Add(this, &MissionDoneUIController::SetWinner);
    OnShowMoneyClaim.Add(this, &MissionDoneUIController::ShowMoney);
    for (const auto& button : continueBtn)
        if (engine::Button* b = button.Get()) {
            // This removes other owners' listeners as well, so they must be added after Init.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(this, [this] { Continue(); });
        }
    SetActive(false);
}

bool MissionDoneUIController::IsShown() const {
    const engine::GameObject* body = content.Get();
    return body && body->ActiveSelf();
}

void MissionDoneUIController::Test() {
    OnActive.Raise(true);
    OnIsWinner.Raise(true);
    OnShowMoneyClaim.Raise(600);
}

void MissionDoneUIController::SetActive(bool value) {
    if (engine::GameObject* body = content.Get(); body && body->ActiveSelf() != value) body->SetActive(value);
}

void MissionDoneUIController::SetWinner(bool isWin) {
    if (engine::GameObject* win = panelWin.Get(); win && win->ActiveSelf() != isWin) win->SetActive(isWin);
    // The lose page must be the opposite of isWin, so it needs changing when the two are equal.
    if (engine::GameObject* lose = pannelLose.Get(); lose && lose->ActiveSelf() == isWin) lose->SetActive(!isWin);
}

void MissionDoneUIController::ShowMoney(int target) {
    // Stops a count still running, or two routines would write to the same label.
    StopRoutine(moneyCounter);
    moneyCounter = StartRoutine(CountUp(target));
}

engine::Routine MissionDoneUIController::CountUp(int target) {
    float elapsed = 0;
    int shown = 0;
    if (engine::Text* label = money.Get()) label->SetText("0");
    // A target of 0 or less skips the loop and leaves "0" on the label.
    while (shown < target) {
        co_await engine::WaitForFrame();
        elapsed += engine::Time::DeltaTime();
        // For a target of 600 and a duration of 1, 0.5 s gives t = 0.5 and shows 300. A duration
        // of 0 or less shows the full target after one frame.
        const float t = lerpDuration > 0 ? std::clamp(elapsed / lerpDuration, 0.0f, 1.0f) : 1.0f;
        shown = t >= 1 ? target : static_cast<int>(static_cast<float>(target) * t);
        if (engine::Text* label = money.Get()) label->SetText(std::to_string(shown));
    }
    co_await engine::WaitForSeconds(lerpDuration);
}

void MissionDoneUIController::Continue() {
    // Raised before the panel is hidden, so listeners still see IsShown() as true.
    OnContinue.Raise();
    StopRoutine(moneyCounter);
    SetActive(false);
}
