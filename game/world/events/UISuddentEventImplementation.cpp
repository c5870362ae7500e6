/*
 * Shows the warning banner for a set time when the popup component asks for it. Start runs Begin,
 * which hides the banner, finds that component among the parents and subscribes to it; a request
 * then runs Show.
 */
#include "game/world/events/UISuddentEventImplementation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/events/SuddentEventImplementation.h"

GT_DEFINE_TYPE(UISuddentEventImplementation, "UISuddentEventImplementation") {
    t.Field("popupWarning", &UISuddentEventImplementation::popupWarning)
        .Field("timeToTurnOffWarning", &UISuddentEventImplementation::timeToTurnOffWarning);
}

void UISuddentEventImplementation::Start() {
    StartRoutine(Begin());
}

engine::Routine UISuddentEventImplementation::Begin() {
    warning_ = {};
    SetActiveWarning(false);
    suddentEvent_ = GetGameObject().GetComponentInParent<SuddentEventImplementation>();
    // The component may not be there yet, so the search repeats once a frame; warnings raised
    // before it succeeds are not shown.
    while (!suddentEvent_) {
        co_await engine::WaitForFrame();
        suddentEvent_ = GetGameObject().GetComponentInParent<SuddentEventImplementation>();
    }
    suddentEvent_->OnActivePopup.Add(this, &UISuddentEventImplementation::OnActivePopup);
}

void UISuddentEventImplementation::OnDestroy() {
    if (SuddentEventImplementation* s = suddentEvent_.Get()) s->OnActivePopup.RemoveAll(this);
}

void UISuddentEventImplementation::SetActiveWarning(bool value) {
    engine::GameObject* banner = popupWarning.Get();
    if (banner && banner->ActiveInHierarchy() != value) banner->SetActive(value);
}

void UISuddentEventImplementation::OnActivePopup() {
    GT_CLOG_ERROR("Actived");
    // With 3 seconds set, a request at second 2 neither restarts nor extends the banner, which
    // still goes at 3.
    if (warning_.IsRunning()) return;
    warning_ = StartRoutine(Show());
}

engine::Routine UISuddentEventImplementation::Show() {
    SetActiveWarning(true);
    co_await engine::WaitForSeconds(timeToTurnOffWarning);
    SetActiveWarning(false);
}
