/*
 * Turns the game's analytics calls into events for the analytics SDK and, for most of them, a
 * second event for the attribution SDK. Initialize passes a one-time start gate and then sets the
 * user id from an install id kept in preferences. The gate's flags are static, so they are shared
 * by the whole process, including the remote configuration that waits on them. The log methods
 * keep no state and do not look at those flags.
 */
#include "game/publisher/AnalyticsImpl.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/PreferenceStore.h"

GT_DEFINE_TYPE(AnalyticsImpl, "AnalyticsImpl") {}

namespace sdk = engine::sdk;

// The atomic exchange is the last test, so of several callers arriving together just one sees
// false and starts the check. A failed check leaves started_ set and is not tried again until
// Reset.
void AnalyticsSdkInit::EnsureInit() {
    if (hasApp_ || isInit_ || started_.exchange(true)) return;
    sdk::AnalyticsSdk::CheckAndFixDependencies([](std::string status) {
        if (status == "Available") {
            hasApp_ = true;
            sdk::AnalyticsSdk::SetCrashlyticsFatal(true);
        } else {
            GT_LOG_ERROR("Could not resolve all analytics dependencies: " << status);
        }
        // Set after hasApp_, so a thread that sees IsInit true also sees the final HasApp: true
        // for "Available", false for any other status.
        isInit_ = true;
    });
}

// Lets the next EnsureInit run the check again. A check still pending would set isInit_ when it
// completes, so let it finish first.
void AnalyticsSdkInit::Reset() {
    isInit_ = false;
    hasApp_ = false;
    started_ = false;
}

// Does not wait for the dependency check: the user id is set as soon as EnsureInit returns.
void AnalyticsImpl::Initialize() {
    AnalyticsSdkInit::EnsureInit();
    sdk::AnalyticsSdk::SetUserId(InstallId());
}

// A stored id is accepted on its length alone; with any other length a new one is made and saved,
// so later calls return the same text.
std::string AnalyticsImpl::InstallId() {
    constexpr const char* key = "services.installId";
    std::string id = engine::Prefs::GetString(key);
    if (id.size() == 32) return id;
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    id.clear();
    // Each draw from 0 to 15, both ends included, picks one hex digit: 10 gives 'a'. The 32 digits
    // carry 128 bits and satisfy the length test above.
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[hex(rd)];
    engine::Prefs::SetString(key, id);
    return id;
}

void AnalyticsImpl::LogEventCustom(const std::string& name) {
    GT_CLOG_INFO("Log event custom: " << name);
    sdk::AnalyticsSdk::LogEvent(name);
    sdk::AttributionSdk::LogEvent("af_" + name, {});
}

// Goes to the analytics SDK alone, with the text under the fixed key "custom".
void AnalyticsImpl::LogEventCustom(const std::string& name, const std::string& param) {
    sdk::AnalyticsSdk::LogEvent(name, {{"custom", param}});
}

void AnalyticsImpl::LogEventCustom(const std::string& name, const std::string& param,
                                   const AnalyticsValue& value) {
    // Numbers stay numeric for the analytics SDK, with float widened to double; the remaining
    // alternatives become text. The attribution SDK gets text in every case.
    sdk::Value typed;
    if (auto* d = std::get_if<double>(&value))
        typed = *d;
    else if (auto* f = std::get_if<float>(&value))
        typed = static_cast<double>(*f);
    else if (auto* i = std::get_if<int>(&value))
        typed = *i;
    else if (auto* l = std::get_if<long long>(&value))
        typed = *l;
    else
        typed = AnalyticsValueText(value);
    sdk::AnalyticsSdk::LogEvent(name, {{param, typed}});
    sdk::AttributionSdk::LogEvent("af_" + name, {{param, AnalyticsValueText(value)}});
}

void AnalyticsImpl::SetUserProperties(const std::string& name, const AnalyticsValue& value) {
    sdk::AnalyticsSdk::SetUserProperty(name, AnalyticsValueText(value));
}

void AnalyticsImpl::LogEventUserPassTutorial(const std::string& tutorialId) {
    sdk::AnalyticsSdk::LogEvent("tutorial_pass", {{"id", tutorialId}});
    sdk::AttributionSdk::LogEvent("af_tutorial_completion", {{"af_tutorial_id", tutorialId}});
}

void AnalyticsImpl::LogEventUserPassMission(const std::string& missionId) {
    sdk::AnalyticsSdk::LogEvent("mission_pass", {{"id", missionId}});
    sdk::AttributionSdk::LogEvent("af_mission_completion", {{"af_mission_id", missionId}});
}

void AnalyticsImpl::LogEventUserUnlockAchievement(const std::string& achivementId) {
    sdk::AnalyticsSdk::LogEvent("achievement_earned", {{"id", achivementId}});
    sdk::AttributionSdk::LogEvent("af_achievement_unlocked", {{"content_id", achivementId}});
}

// The currency code is itself the parameter key: "USD" and 4.99 are sent as USD = 4.99 beside
// item_id.
void AnalyticsImpl::LogEventPurchaseIAPItem(const std::string& itemId, const std::string& currencyCode,
                                            double value) {
    sdk::AnalyticsSdk::LogEvent("purchase_iap", {{"item_id", itemId}, {currencyCode, value}});
}

// eventType becomes a key and eventParam its value: 50, "source", "shop" is sent as value = 50,
// source = "shop".
void AnalyticsImpl::LogEventChangeGameCurrency(const std::string&, int value, const std::string& eventType,
                                               const std::string& eventParam) {
    sdk::AnalyticsSdk::LogEvent("change_currency",
                                {{"value", static_cast<long long>(value)}, {eventType, eventParam}});
}

void AnalyticsImpl::LogEventAdPaid(const std::string& platform, const std::string& source,
                                   const std::string& unitName, const std::string& adFormat, double revenue,
                                   const std::string& currency) {
    sdk::AnalyticsSdk::LogEvent("ad_impression", {{"ad_platform", platform},
                                                  {"ad_source", source},
                                                  {"ad_unit_name", unitName},
                                                  {"ad_format", adFormat},
                                                  {"value", revenue},
                                                  {"currency", currency}});
    // Same name and keys as above, without the "af_" prefix of the other attribution events; the
    // revenue is converted to text here.
    sdk::AttributionSdk::LogEvent("ad_impression", {{"ad_platform", platform},
                                                    {"ad_source", source},
                                                    {"ad_unit_name", unitName},
                                                    {"ad_format", adFormat},
                                                    {"value", AnalyticsValueText(revenue)},
                                                    {"currency", currency}});
}
