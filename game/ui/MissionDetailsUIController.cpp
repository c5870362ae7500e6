/*
 * Runs the popup from one event in to one event out. SetDetails fills the title, starts the typing
 * routine and calls Show, which swaps the popup with the touch controls and restarts the countdown
 * that unlocks Continue. Either button raises its event, stops the typing and hides the popup.
 * Init must run first, as it attaches the display handler and both buttons.
 */
#include "game/ui/MissionDetailsUIController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(MissionDetailsUIController, "MissionDetailsUIController") {
    t.Field("content", &MissionDetailsUIController::content)
        .Field("nameMission", &MissionDetailsUIController::nameMission)
        .Field("description", &MissionDetailsUIController::description)
        .Field("textOfContinueBtn", &MissionDetailsUIController::textOfContinueBtn)
        .Field("continueBtn", &MissionDetailsUIController::continueBtn)
        .Field("exitBtn", &MissionDetailsUIController::exitBtn)
        .Field("touchControlsCanvas", &MissionDetailsUIController::touchControlsCanvas)
        .Field("TimeWaitForActiveBtnCtn", &MissionDetailsUIController::TimeWaitForActiveBtnCtn)
        .Field("delayTime", &MissionDetailsUIController::delayTime);
}

void MissionDetailsUIController::Init() {
    // Removing this object's handlers before adding them lets Init run again without one request
    // being handled twice.
    OnSetDetailsAndActiveDetails.RemoveAll(this);
    OnContinue.RemoveAll(this);
    OnExit.RemoveAll(this);
    OnSetDetailsAndActiveDetails.Add(this, &MissionDetailsUIController::SetDetails);
    if (engine::Button* b = continueBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, [this] { PressContinue(); });
    }
    if (engine::Button* b = exitBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, [this] { PressExit(); });
    }
    // The check also covers a missing content object, where Show would otherwise go on to the
    // touch controls and the countdown.
    if (engine::GameObject* body = content.Get(); body && body->ActiveSelf()) Show(false);
}

bool MissionDetailsUIController::IsShown() const {
    const engine::GameObject* body = content.Get();
    return body && body->ActiveSelf();
}

// The fraction is cut off: 3.7 gives 3, and 0.5 gives 0, which unlocks the button without a wait.
int MissionDetailsUIController::WaitSeconds() const {
    if (!std::isfinite(TimeWaitForActiveBtnCtn) || TimeWaitForActiveBtnCtn <= 0) return 0;
    return static_cast<int>(TimeWaitForActiveBtnCtn);
}

void MissionDetailsUIController::SetDetails(const std::string& title, const std::string& text) {
    if (engine::Text* d = description.Get()) d->SetText("");
    if (engine::Text* n = nameMission.Get()) n->SetText(title);
    // Two typing routines would both append to typed_ and mix their letters, so the old one ends
    // before the new one starts.
    StopRoutine(typing_);
    typing_ = StartRoutine(TypeWriter(text));
    Show(true);
}

// Takes the text by value because the routine outlives the caller's string across its waits.
engine::Routine MissionDetailsUIController::TypeWriter(std::string text) {
    typed_.clear();
    // Leaves the description blank, as SetDetails set it, and avoids dividing by zero below.
    if (text.empty()) co_return;
    // The total time is fixed, so longer texts type faster: with delayTime 3, 60 characters wait
    // 0.05 s each.
    const float perLetter = delayTime / static_cast<float>(text.size());
    for (char letter : text) {
        typed_ += letter;
        if (engine::Text* d = description.Get()) d->SetText(typed_);
        co_await engine::WaitForSeconds(perLetter);
    }
}

void MissionDetailsUIController::Show(bool value) {
    engine::GameObject* body = content.Get();
    // New details sent while the popup is already open change the texts but leave the running
    // countdown alone.
    if (body && body->ActiveSelf() == value) return;
    // Locked before the popup becomes active, so Continue can't be pressed until Countdown ends.
    if (engine::Button* b = continueBtn.Get()) b->SetInteractable(false);
    if (body) body->SetActive(value);
    if (engine::GameObject* touch = touchControlsCanvas.Get()) touch->SetActive(!value);
    // A countdown left from an earlier showing would unlock the button too soon.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

// With 3 seconds the label reads 3, 2, 1 and then CONTINUE; with 0 the loop is skipped.
engine::Routine MissionDetailsUIController::Countdown() {
    for (int n = WaitSeconds(); n > 0; --n) {
        if (engine::Text* label = textOfContinueBtn.Get()) label->SetText(std::to_string(n));
        co_await engine::WaitForSeconds(1);
    }
    if (engine::Text* label = textOfContinueBtn.Get()) label->SetText("CONTINUE");
    if (engine::Button* b = continueBtn.Get()) b->SetInteractable(true);
}

void MissionDetailsUIController::PressContinue() {
    // Listeners run while the popup is still shown and the touch controls are still off; hiding
    // comes after them.
    OnContinue.Raise();
    StopRoutine(typing_);
    Show(false);
}

void MissionDetailsUIController::PressExit() {
    OnExit.Raise();
    StopRoutine(typing_);
    Show(false);
}
