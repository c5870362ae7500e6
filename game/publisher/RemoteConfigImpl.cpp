/*
 * Fetches remote settings and turns them into the policy values the game reads. Initialize sets
 * the defaults, and LoadOnlineValues starts a routine that waits for the analytics start, fetches,
 * has ActiveValues copy the activated values and then marks the shared operation done. The typed
 * getters read the SDK's activated JSON text on each call, and give the caller's default silently
 * for an absent key or with a warning for a wrong type.
 */
#include "game/publisher/RemoteConfigImpl.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SdkStandIns.h"
#include "game/publisher/AnalyticsImpl.h"

GT_DEFINE_TYPE(RemoteConfigImpl, "RemoteConfigImpl") {
    t.Field("INTER_AD_CAPPING_TIME", &RemoteConfigImpl::INTER_AD_CAPPING_TIME);
    t.Field("OPEN_AD_CAPPING_TIME", &RemoteConfigImpl::OPEN_AD_CAPPING_TIME);
    t.Field("OPEN_AD_ON_OFF", &RemoteConfigImpl::OPEN_AD_ON_OFF);
    t.Field("LEVEL_SHOW_RATE", &RemoteConfigImpl::LEVEL_SHOW_RATE);
    t.Field("SHOW_RATE_OFF_COUNTRY", &RemoteConfigImpl::SHOW_RATE_OFF_COUNTRY);
    t.Field("OFFLINE_PLAY_ON_OFF", &RemoteConfigImpl::OFFLINE_PLAY_ON_OFF);
}

namespace {

// The activated JSON text of a key, parsed by hand: the stand-in hands over JSON scalars.
std::optional<std::string> Raw(const std::string& key) {
    return engine::sdk::RemoteConfigSdk::Activated(key);
}

// The whole text must be one number: 12 and 1e2 pass, while 12abc, true and a quoted "5" give
// nullopt. strtod also accepts inf and nan, so callers that need a finite value test for it.
std::optional<double> AsNumber(const std::string& key) {
    auto raw = Raw(key);
    if (!raw || raw->empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(raw->c_str(), &end);
    if (end == raw->c_str() || *end != '\0' || (*raw)[0] == '"') return std::nullopt;
    return v;
}

void WrongType(const std::string& key) {
    GT_LOG_WARNING("remote value '" << key << "' has the wrong type; its default is used");
}

}  // namespace

std::string RemoteConfigImpl::GetString(const std::string& key, const std::string& defaultValue) {
    auto raw = Raw(key);
    if (!raw) return defaultValue;
    // A JSON string without escapes is all the stand-in needs to hand over.
    if (raw->size() < 2 || raw->front() != '"' || raw->back() != '"' ||
        raw->find('\\') != std::string::npos) {
        WrongType(key);
        return defaultValue;
    }
    // Drops the two quotes; the size test above rejects a lone quote, and an empty JSON string
    // gives an empty result, not the default.
    return raw->substr(1, raw->size() - 2);
}

int RemoteConfigImpl::GetInt(const std::string& key, int defaultValue) {
    // Tested apart from AsNumber, whose nullopt would not tell an absent key from a wrong type.
    if (!Raw(key)) return defaultValue;
    auto v = AsNumber(key);
    // A whole number written as 3.0 is accepted; 1.5 is refused, since its floor is 1.
    if (!v || !std::isfinite(*v) || *v != std::floor(*v)) {
        WrongType(key);
        return defaultValue;
    }
    // The SDK's 64-bit integer, narrowed.
    return static_cast<int>(static_cast<long long>(*v));
}

float RemoteConfigImpl::GetFloat(const std::string& key, float defaultValue) {
    if (!Raw(key)) return defaultValue;
    auto v = AsNumber(key);
    if (!v) {
        WrongType(key);
        return defaultValue;
    }
    return static_cast<float>(*v);
}

bool RemoteConfigImpl::GetBool(const std::string& key, bool defaultValue) {
    auto raw = Raw(key);
    if (!raw) return defaultValue;
    if (*raw == "true") return true;
    if (*raw == "false") return false;
    WrongType(key);
    return defaultValue;
}

// Later callers get the same operation, finished or not, so a component fetches once. opt_ must be
// set before the routine starts, because the routine copies it.
std::shared_ptr<IRemoteConfig::LoadOperation> RemoteConfigImpl::LoadOnlineValues() {
    if (opt_) return opt_;
    opt_ = std::make_shared<LoadOperation>();
    StartRoutine(WaitFetchValues());
    return opt_;
}

// Must run before the fetched values arrive, or it would overwrite them. The numbers and flags
// match the fallbacks in ActiveValues; keep both in step.
void RemoteConfigImpl::Initialize() {
    showRateAfterMission_ = 4;
    enableOpenAds_ = true;
    interstitialAdCappingTime_ = 120;
    openAdsCappingTime_ = 30;
    notAllowCountryCodes_.clear();
    forceOnlineSession_ = true;
}

engine::Routine RemoteConfigImpl::WaitFetchValues() {
    co_await engine::WaitUntil([] { return AnalyticsSdkInit::IsInit(); });
    // The callback holds its own share of the operation and a Ref to the component, so if the
    // component is gone the values are skipped and the waiter is still released.
    std::shared_ptr<LoadOperation> op = opt_;
    engine::Ref<RemoteConfigImpl> self(this);
    engine::sdk::RemoteConfigSdk::FetchAndActivate(6, [self, op](bool) {
        // The fetch's outcome does not matter: whatever is activated (or the defaults) applies.
        if (RemoteConfigImpl* me = self.Get()) me->ActiveValues();
        // Set after ActiveValues, so whoever waits on isDone then reads the new values.
        op->isDone = true;
    });
}

void RemoteConfigImpl::ActiveValues() {
    auto capping = [this](const std::string& key, float fallback) {
        float v = GetFloat(key, fallback);
        // NaN needs the isfinite test, as NaN < 0 is false. A remote -5 for the interstitial cap
        // gives 120, while 0 is kept.
        if (!std::isfinite(v) || v < 0) {
            GT_CLOG_WARNING("remote value '" << key << "' is " << v << "; " << fallback << " s is used");
            return fallback;
        }
        return v;
    };
    interstitialAdCappingTime_ = capping(INTER_AD_CAPPING_TIME, 120);
    openAdsCappingTime_ = capping(OPEN_AD_CAPPING_TIME, 30);
    enableOpenAds_ = GetBool(OPEN_AD_ON_OFF, true);
    showRateAfterMission_ = GetInt(LEVEL_SHOW_RATE, 4);
    forceOnlineSession_ = GetBool(OFFLINE_PLAY_ON_OFF, true);
    notAllowCountryCodes_ = SplitCountryCodes(GetString(SHOW_RATE_OFF_COUNTRY, {}));
}

// In "US,GB;;VN." the second ';' finds an empty piece and adds nothing, and the '.' stores VN.
// "US, GB" yields " GB" with its space, which does not match "GB".
std::set<std::string> RemoteConfigImpl::SplitCountryCodes(const std::string& text) {
    std::set<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == ',' || c == ';' || c == ':' || c == '.') {
            if (!piece.empty()) out.insert(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // Stores the last piece when the text does not end in a separator.
    if (!piece.empty()) out.insert(piece);
    return out;
}
