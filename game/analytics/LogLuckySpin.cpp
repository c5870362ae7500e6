/*
 * Forwards the popup events of one lucky wheel as activity records. Start does all the attaching,
 * and each handler passes its own fixed id through Send to GameActivityTracker.
 */
#include "game/analytics/LogLuckySpin.h"

#include "game/activity/GameActivityTracker.h"
#include "game/analytics/LogSources.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"

GT_DEFINE_TYPE(LogLuckySpin, "LogLuckySpin") {
    t.Field("luckySpin", &LogLuckySpin::luckySpin);
}

namespace {
void Send(Activity_GameEvent_LuckySpin::Id id) {
    GameActivityTracker::CallEvent(Activity_GameEvent_LuckySpin{id});
}
}  // namespace

// The wheel lives in the same scene; the subscriptions end with whichever goes first.
void LogLuckySpin::Start() {
    WheelOfFortuneMechanicsVerAutoSlide* wheel = analytics::SourceOrWarn(*this, luckySpin, "luckySpin");
    // There is no other source to go on with, so without a wheel the component gives its warning
    // and then reports nothing.
    if (!wheel) return;
    wheel->OnEnablePopup.Add(this, &LogLuckySpin::OnEnablePopup);
    wheel->OnFreeSpin.Add(this, &LogLuckySpin::OnFreeSpin);
    wheel->OnAdsSpin.Add(this, &LogLuckySpin::OnAdsSpin);
    wheel->OnDisablePopup.Add(this, &LogLuckySpin::OnDisablePopup);
}

void LogLuckySpin::OnEnablePopup() { Send(Activity_GameEvent_LuckySpin::OPEN_LUCKY_SPIN); }
void LogLuckySpin::OnFreeSpin() { Send(Activity_GameEvent_LuckySpin::DRAW_FREE_SPIN); }
// A spin paid for by an ad is recorded as DRAW_REWARD_SPIN.
void LogLuckySpin::OnAdsSpin() { Send(Activity_GameEvent_LuckySpin::DRAW_REWARD_SPIN); }
void LogLuckySpin::OnDisablePopup() { Send(Activity_GameEvent_LuckySpin::CLOSE); }
