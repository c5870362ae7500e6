/*
 * Declares the remote configuration service, which answers policy questions from cached members
 * and any other key straight from the SDK. The cached members change in Initialize and again when
 * the fetch completes, so a caller that needs remote values waits for the operation returned by
 * LoadOnlineValues.
 */
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/IThirdparty.h"

// Six policy values with local defaults, replaced once per run by the fetched remote values.
class RemoteConfigImpl : public engine::Component, public IRemoteConfig, public IThirdparty {
    GT_TYPE(RemoteConfigImpl, engine::Component)
public:
    // These members hold the remote key names, not the values; ActiveValues looks its settings up
    // through them.
    std::string INTER_AD_CAPPING_TIME = "inter_ad_capping_time";
    std::string OPEN_AD_CAPPING_TIME = "open_ad_capping_time";
    std::string OPEN_AD_ON_OFF = "open_ad_on_off";
    std::string LEVEL_SHOW_RATE = "level_show_rate";
    std::string SHOW_RATE_OFF_COUNTRY = "show_rate_off_country";
    std::string OFFLINE_PLAY_ON_OFF = "offline_play_on_off";

    float InterstitialAdCappingTime() const override { return interstitialAdCappingTime_; }
    float OpenAdsCappingTime() const override { return openAdsCappingTime_; }
    bool EnableOpenAds() const override { return enableOpenAds_; }
    int ShowRateAfterMission() const override { return showRateAfterMission_; }
    bool ShowRateEnableForThisCountry() const override { return false; }
    bool ForceOnlineSession() const override { return forceOnlineSession_; }
    // The set lists blocked countries, so an empty set allows every code. The comparison is exact:
    // with VN in the set, "VN" gives false and "vn" gives true.
    bool ShowRateEnableForCountry(const std::string& countryCode) override {
        return !notAllowCountryCodes_.count(countryCode);
    }
    const std::set<std::string>& NotAllowCountryCodes() const { return notAllowCountryCodes_; }

    // The four AB getters fix the default at false, empty text or 0, so a caller cannot tell an
    // absent or mistyped key from a real value equal to it.
    bool GetABValueAsBool(const std::string& key) override { return GetBool(key, false); }
    std::string GetABValueAsString(const std::string& key) override { return GetString(key, {}); }
    int GetABValueAsInt(const std::string& key) override { return GetInt(key, 0); }
    float GetABValueAsFloat(const std::string& key) override { return GetFloat(key, 0); }
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int GetInt(const std::string& key, int defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;

    std::shared_ptr<LoadOperation> LoadOnlineValues() override;
    void Initialize() override;

    // "US,GB;;VN." -> {US, GB, VN}: split at , ; : . and drop empty pieces, nothing trimmed.
    static std::set<std::string> SplitCountryCodes(const std::string& text);

private:
    engine::Routine WaitFetchValues();
    void ActiveValues();

    std::set<std::string> notAllowCountryCodes_;
    // Null until the first LoadOnlineValues, then kept, which is what limits the component to one
    // fetch.
    std::shared_ptr<LoadOperation> opt_;
    // Placeholders until Initialize runs: the caps go from 0 to 120 and 30, the mission count from
    // 1 to 4, and forceOnlineSession_ from false to true.
    float interstitialAdCappingTime_ = 0;
    float openAdsCappingTime_ = 0;
    bool enableOpenAds_ = true;
    int showRateAfterMission_ = 1;
    bool forceOnlineSession_ = false;
};
