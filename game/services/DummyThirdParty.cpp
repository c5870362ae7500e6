/*
 * Answers most ad, analytics, review and notification calls with a log line that spells out the
 * arguments, using the text helpers at the top for booleans, numbers, enum values and durations.
 * Rewarded ads and review requests take another path: they start DummyWaitExitScreen, which stops
 * game time, waits in real time, releases the freeze and then runs the caller's callback with
 * true. The freeze count and the saved time scale are static, so overlapping waits share them,
 * while ownFreezes_ tracks what this instance must give back when it is disabled.
 */
#include "game/services/DummyThirdParty.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(DummyThirdParty, "DummyThirdParty") {
    t.Field("IsRemoveAds", &DummyThirdParty::isRemoveAds);
}

const char* BannerPositionName(IAds::BannerPosition position) {
    switch (position) {
        case IAds::BannerPosition::TopLeft:
            return "TopLeft";
        case IAds::BannerPosition::TopCenter:
            return "TopCenter";
        case IAds::BannerPosition::TopRight:
            return "TopRight";
        case IAds::BannerPosition::Centered:
            return "Centered";
        case IAds::BannerPosition::CenterLeft:
            return "CenterLeft";
        case IAds::BannerPosition::CenterRight:
            return "CenterRight";
        case IAds::BannerPosition::BottomLeft:
            return "BottomLeft";
        case IAds::BannerPosition::BottomCenter:
            return "BottomCenter";
        case IAds::BannerPosition::BottomRight:
            return "BottomRight";
    }
    // No default case above, so a compiler can warn about an unhandled enumerator; only a value
    // cast from outside the enumeration gets here.
    return "";
}

namespace {
// Without a precision argument, to_chars writes the fewest digits that read back as the same
// value, and it ignores the locale. It adds no terminating zero, so the string is built from the
// returned end pointer. 64 bytes is ample for the shortest form of a float or double.
template <class F>
std::string Shortest(F v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
const char* BoolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

// Picks the text by the type held in the variant. float has its own overload because widening it
// to double first would expose extra digits: 0.1f prints as 0.1, but as a double it would print as
// 0.10000000149011612.
std::string AnalyticsValueText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return BoolText(b); }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Shortest(f); }
        std::string operator()(double d) const { return Shortest(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// Treats the count as seconds and writes [-][d.]hh:mm:ss, leaving the day part out when it is
// zero. 93784 gives 1 day, 2 h, 3 min, 4 s, so "1.02:03:04"; -90 gives "-00:01:30".
std::string DurationText(INotification::Duration duration) {
    long long total = duration.count();
    // The sign is taken before the absolute value; otherwise the divisions and remainders below
    // would each carry their own minus.
    std::string sign = total < 0 ? "-" : "";
    total = std::llabs(total);
    long long days = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
    char buf[64];
    if (days)
        std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", sign.c_str(), days, h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", sign.c_str(), h, m, s);
    return buf;
}

void DummyThirdParty::Initialize() {
    GT_LOG_INFO("Initialize dummy third party for the game");
}

void DummyThirdParty::ShowBanner(bool isEnable) {
    GT_LOG_INFO("Show Banner: " << BoolText(isEnable));
}

void DummyThirdParty::SetBannerPosition(BannerPosition bannerPosition) {
    GT_LOG_INFO("Set banner position: " << BannerPositionName(bannerPosition));
}

void DummyThirdParty::ShowInterstitial() {
    GT_LOG_INFO("Show Interstitial");
}

// Always reports the reward as earned once the wait is over. The callback is moved into the lambda
// because the routine goes on after this call has returned, and an empty callback is skipped.
void DummyThirdParty::ShowRewardedAd(OnRewardAdFinished callback) {
    StartRoutine(DummyWaitExitScreen(0.5f, [callback = std::move(callback)] {
        if (callback) callback(true);
    }));
}

void DummyThirdParty::ShowAppOpenAds() {
    GT_LOG_INFO("Show App Open Ads");
}

std::shared_ptr<IRemoteConfig::LoadOperation> DummyThirdParty::LoadOnlineValues() {
    auto op = std::make_shared<LoadOperation>();
    // Marked done before it is returned, so a caller that polls isDone never has to wait for a
    // frame.
    op->isDone = true;
    return op;
}

void DummyThirdParty::LogEventCustom(const std::string& name) {
    GT_LOG_INFO("LogEvent: n=[" << name << "]");
}

void DummyThirdParty::LogEventCustom(const std::string& name, const std::string& param) {
    GT_LOG_INFO("LogEvent: n=[" << name << "] | p=" << param);
}

void DummyThirdParty::LogEventCustom(const std::string& name, const std::string& param,
                                     const AnalyticsValue& value) {
    // The value goes through AnalyticsValueText, so a true logs as "True" and a double of 2.5 as
    // "2.5".
    GT_LOG_INFO("LogEvent: n=[" << name << "] | p=" << param << " | o=" << AnalyticsValueText(value));
}

void DummyThirdParty::SetUserProperties(const std::string& name, const AnalyticsValue& value) {
    GT_LOG_INFO("Set user properties: n=[" << name << "] | o=" << AnalyticsValueText(value));
}

void DummyThirdParty::LogEventUserPassTutorial(const std::string& tutorialId) {
    GT_LOG_INFO("LogEvent pass tutorial: " << tutorialId);
}

void DummyThirdParty::LogEventUserPassMission(const std::string& missionId) {
    GT_LOG_INFO("LogEvent pass mission: " << missionId);
}

void DummyThirdParty::LogEventUserUnlockAchievement(const std::string& achivementId) {
    GT_LOG_INFO("LogEvent unlock achievement: " << achivementId);
}

void DummyThirdParty::LogEventPurchaseIAPItem(const std::string& itemId, const std::string& currencyCode,
                                              double value) {
    // Shortest keeps the price readable: 4.99 logs as 4.99, where streaming it would be subject to
    // the stream's precision.
    GT_LOG_INFO("LogEvent purchase IAP: id=[" << itemId << "] code=[" << currencyCode << "] v=["
                                              << Shortest(value) << "]");
}

void DummyThirdParty::LogEventChangeGameCurrency(const std::string& currency, int value,
                                                 const std::string& eventType,
                                                 const std::string& eventParam) {
    GT_LOG_INFO("LogEvent change game currency: c=[" << currency << "] v=" << value << " t=[" << eventType
                                                     << "] param=[" << eventParam << "]");
}

// Logs at once, then answers true after the same frozen wait as a rewarded ad; ShowInappReview is
// separate and is not called from here.
void DummyThirdParty::RequestInappReview(OnRequestComplete callback) {
    GT_LOG_INFO("Request Inapp Review");
    StartRoutine(DummyWaitExitScreen(0.5f, [callback = std::move(callback)] {
        if (callback) callback(true);
    }));
}

void DummyThirdParty::ShowInappReview() {
    GT_LOG_INFO("Show inapp review!");
}

void DummyThirdParty::ClearAllNotifications() {
    GT_LOG_INFO("Clear all notifications");
}

void DummyThirdParty::CancelNotification(int id) {
    GT_LOG_INFO("Cancel notification id=[" << id << "]");
}

void DummyThirdParty::ScheduleOfflineNotification(int id, const std::string& title,
                                                  const std::string& content, Duration delayTime) {
    GT_LOG_INFO("Schedule Offline Notification: id=[" << id << "] t=[" << title << "] ctn=[" << content
                                                      << "] delayTime=[" << DurationText(delayTime) << "]");
}

void DummyThirdParty::ScheduleOfflineNotification(int id, const std::string& groupId,
                                                  const std::string& title, const std::string& content,
                                                  Duration delayTime) {
    GT_LOG_INFO("Schedule Offline Notification: id=[" << id << "] g=[" << groupId << "] t=[" << title
                                                      << "] ctn=[" << content << "] delayTime=["
                                                      << DurationText(delayTime) << "]");
}

// Logs the same fields as the group overload plus the two icon ids, si for the small one and li
// for the large one.
void DummyThirdParty::ScheduleOfflineNotification(int id, const Notification& n, Duration delayTime) {
    GT_LOG_INFO("Schedule Offline Notification: id=["
                << id << "] g=[" << n.groupId << "] t=[" << n.title << "] ctn=[" << n.content << "] si=["
                << n.smallIconId << "] li=[" << n.largeIconId << "] delayTime=[" << DurationText(delayTime)
                << "]");
}

// Only the first freeze saves the scale. If a second one starts while the first runs, the scale is
// already 0, and saving that would leave the game stopped after both end.
void DummyThirdParty::BeginFreeze() {
    if (freezes_++ == 0) frozenScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
}

// Restores the saved scale when the count falls from 1 to 0. The check for a positive count makes
// an extra call harmless: it neither goes negative nor touches the scale.
void DummyThirdParty::EndFreeze() {
    if (freezes_ > 0 && --freezes_ == 0) engine::Time::SetTimeScale(frozenScale_);
}

engine::Routine DummyThirdParty::DummyWaitExitScreen(float time, std::function<void()> completion) {
    BeginFreeze();
    ++ownFreezes_;
    // The wait must be in real time: with the time scale at 0, a wait in game time would not
    // finish.
    co_await engine::WaitForSecondsRealtime(time);
    --ownFreezes_;
    // Released before the completion runs, so the callback sees the restored scale unless another
    // wait is still active, and it may start a new wait of its own.
    EndFreeze();
    completion();
}

// Ends only the freezes this instance still holds, since freezes_ is shared: if it owns 2 of 3,
// the count drops to 1 and time stays stopped for the remaining one.
void DummyThirdParty::OnDisable() {
    // Deactivation stops the waits: release their freezes or the game stays frozen.
    for (; ownFreezes_ > 0; --ownFreezes_) EndFreeze();
}
