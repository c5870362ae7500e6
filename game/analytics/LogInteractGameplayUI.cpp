/*
 * Turns signals from the gameplay screen into activity records. Start adds one handler per signal,
 * some on components wired in through the reflected fields and some on the static UIEvent and
 * PhoneEvent hubs. Each handler passes a fixed id to Send, which wraps it for GameActivityTracker.
 * OnDestroy takes the same subscriptions back, so the two lists have to change together.
 */
#include "game/analytics/LogInteractGameplayUI.h"

#include "game/activity/GameActivityTracker.h"
#include "game/analytics/LogSources.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"
#include "game/ui/TowUIContext.h"
#include "game/ui/UIHealing.h"
#include "game/ui/UITopGamePlay.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"

GT_DEFINE_TYPE(LogInteractGameplayUI, "LogInteractGameplayUI") {
    t.Field("uITopGamePlay", &LogInteractGameplayUI::uITopGamePlay)
        .Field("uIHealing", &LogInteractGameplayUI::uIHealing)
        .Field("towUIContext", &LogInteractGameplayUI::towUIContext)
        .Field("luckySpin", &LogInteractGameplayUI::luckySpin);
}

namespace {
void Send(Activity_InteractGameplayUI::Id id) {
    GameActivityTracker::CallEvent(Activity_InteractGameplayUI{id});
}
}  // namespace

void LogInteractGameplayUI::Start() {
    if (UIHealing* heal = analytics::SourceOrWarn(*this, uIHealing, "uIHealing"))
        heal->OnHealingActivate.Add(this, &LogInteractGameplayUI::OnHeal);
    if (UITopGamePlay* top = analytics::SourceOrWarn(*this, uITopGamePlay, "uITopGamePlay"))
        top->OnBtnPauseEvt.Add(this, &LogInteractGameplayUI::OnPause);
    // The hubs are static, so there is no reference to test: tow and phone are heard even when the
    // wired sources are empty.
    UIEvent::OnTowVehicle.Add(this, &LogInteractGameplayUI::OnTow);
    PhoneEvent::OnPhoneOpen.Add(this, &LogInteractGameplayUI::OnOpenPhone);
    if (WheelOfFortuneMechanicsVerAutoSlide* wheel = analytics::SourceOrWarn(*this, luckySpin, "luckySpin"))
        wheel->OnClickSticker.Add(this, &LogInteractGameplayUI::OnClickSticker);
}

void LogInteractGameplayUI::OnDestroy() {
    // Plain Get rather than SourceOrWarn: a source that was never set, or is already gone, is
    // skipped without a second warning.
    if (UITopGamePlay* top = uITopGamePlay.Get()) top->OnBtnPauseEvt.Remove(this, &LogInteractGameplayUI::OnPause);
    if (UIHealing* heal = uIHealing.Get()) heal->OnHealingActivate.Remove(this, &LogInteractGameplayUI::OnHeal);
    UIEvent::OnTowVehicle.Remove(this, &LogInteractGameplayUI::OnTow);
    PhoneEvent::OnPhoneOpen.Remove(this, &LogInteractGameplayUI::OnOpenPhone);
    if (WheelOfFortuneMechanicsVerAutoSlide* wheel = luckySpin.Get())
        wheel->OnClickSticker.Remove(this, &LogInteractGameplayUI::OnClickSticker);
}

void LogInteractGameplayUI::OnHeal() { Send(Activity_InteractGameplayUI::HEAL); }
void LogInteractGameplayUI::OnPause() { Send(Activity_InteractGameplayUI::PAUSE_GAME); }
// Record ids do not follow the signal names: a tow goes out as CRANE, a click on the sticker as
// LUCKY_WHEEL.
void LogInteractGameplayUI::OnTow() { Send(Activity_InteractGameplayUI::CRANE); }
void LogInteractGameplayUI::OnOpenPhone() { Send(Activity_InteractGameplayUI::OPEN_PHONE); }
void LogInteractGameplayUI::OnClickSticker() { Send(Activity_InteractGameplayUI::LUCKY_WHEEL); }
