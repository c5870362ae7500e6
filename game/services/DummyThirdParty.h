/*
 * Declares one component that stands behind six service interfaces, so a game can run without any
 * real ad, analytics or notification backend. Simple answers are constants given inline, while
 * calls that log or wait are defined in the source file. The only state is the remove-ads flag and
 * the freeze bookkeeping. That bookkeeping is partly static, because the time scale it protects
 * belongs to the whole game and not to one component.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/IAds.h"
#include "game/services/IAnalytics.h"
#include "game/services/IInappReview.h"
#include "game/services/INotification.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/IThirdparty.h"

// The do-nothing services: every ad is ready, rewarded ads and review requests succeed after a
// 0.5 s frozen pause in real time, remote values are fixed and everything else only logs.
class DummyThirdParty : public engine::Component,
                        public IAds,
                        public IThirdparty,
                        public IRemoteConfig,
                        public IAnalytics,
                        public IInappReview,
                        public INotification {
    GT_TYPE(DummyThirdParty, engine::Component)
public:
    // Stored and handed back only; the readiness answers and show calls below do not consult it,
    // so a caller has to check IsRemoveAds itself.
    bool isRemoveAds = false;

    // IThirdparty
    void Initialize() override;

    // IAds
    bool IsRemoveAds() const override { return isRemoveAds; }
    void SetIsRemoveAds(bool value) override { isRemoveAds = value; }
    // Zero because no banner is drawn, even after ShowBanner(true).
    float GetBannerHeight() override { return 0; }
    void ShowBanner(bool isEnable) override;
    void SetBannerPosition(BannerPosition bannerPosition) override;
    // Stays true after an ad is shown, so there is no loading phase for callers to wait through.
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitial() override;
    bool IsRewardedAdReady() override { return true; }
    void ShowRewardedAd(OnRewardAdFinished callback) override;
    bool IsAppOpenAdsReady() override { return true; }
    void ShowAppOpenAds() override;

    // IRemoteConfig
    float InterstitialAdCappingTime() const override { return 30; }
    float OpenAdsCappingTime() const override { return 30; }
    bool EnableOpenAds() const override { return true; }
    int ShowRateAfterMission() const override { return 1; }
    bool ShowRateEnableForThisCountry() const override { return true; }
    bool ForceOnlineSession() const override { return true; }
    // Ignores the country passed in and agrees with ShowRateEnableForThisCountry.
    bool ShowRateEnableForCountry(const std::string&) override { return true; }
    // The four A/B getters ignore the key and return false, an empty string or 0. They take no
    // default, so a caller cannot tell a missing key from a real value of that kind.
    bool GetABValueAsBool(const std::string&) override { return false; }
    std::string GetABValueAsString(const std::string&) override { return {}; }
    int GetABValueAsInt(const std::string&) override { return 0; }
    float GetABValueAsFloat(const std::string&) override { return 0; }
    // Unlike the A/B getters, this one and the three below return the caller's own default, so the
    // game runs on the values written at each call site.
    std::string GetString(const std::string&, const std::string& defaultValue) override {
        return defaultValue;
    }
    int GetInt(const std::string&, int defaultValue) override { return defaultValue; }
    float GetFloat(const std::string&, float defaultValue) override { return defaultValue; }
    bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
    // A new, already finished operation on every call.
    std::shared_ptr<LoadOperation> LoadOnlineValues() override;

    // IAnalytics
    void LogEventCustom(const std::string& name) override;
    void LogEventCustom(const std::string& name, const std::string& param) override;
    void LogEventCustom(const std::string& name, const std::string& param,
                        const AnalyticsValue& value) override;
    void SetUserProperties(const std::string& name, const AnalyticsValue& value) override;
    void LogEventUserPassTutorial(const std::string& tutorialId) override;
    void LogEventUserPassMission(const std::string& missionId) override;
    void LogEventUserUnlockAchievement(const std::string& achivementId) override;
    void LogEventPurchaseIAPItem(const std::string& itemId, const std::string& currencyCode,
                                 double value) override;
    void LogEventChangeGameCurrency(const std::string& currency, int value, const std::string& eventType,
                                    const std::string& eventParam) override;

    // IInappReview
    void RequestInappReview(OnRequestComplete callback) override;
    void ShowInappReview() override;

    // INotification
    void ClearAllNotifications() override;
    void CancelNotification(int id) override;
    void ScheduleOfflineNotification(int id, const std::string& title, const std::string& content,
                                     Duration delayTime) override;
    void ScheduleOfflineNotification(int id, const std::string& groupId, const std::string& title,
                                     const std::string& content, Duration delayTime) override;
    // Carries the group, texts and icon ids in one struct; nothing is kept after the log line, so
    // there is nothing for CancelNotification to remove.
    void ScheduleOfflineNotification(int id, const Notification& notification, Duration delayTime) override;

    // Game time stands still while any frozen wait runs; the last one to end restores the scale
    // the first one found.
    static int ActiveFreezes() { return freezes_; }

protected:
    // Has to give back this instance's freezes, since a stopped wait never reaches its own
    // EndFreeze.
    void OnDisable() override;

private:
    // time is in real seconds. completion is called without a check, so it must not be empty; both
    // callers wrap the user's callback in a lambda that tests it.
    engine::Routine DummyWaitExitScreen(float time, std::function<void()> completion);
    // Each call needs one matching EndFreeze, or the count never returns to 0 and game time stays
    // stopped.
    static void BeginFreeze();
    static void EndFreeze();

    // Waits of this instance that have begun but not ended; it changes together with freezes_ so
    // OnDisable knows how many to release.
    int ownFreezes_ = 0;
    // Freezes held by all instances together. It is a plain int with no locking, so it must be
    // changed from one thread only.
    static inline int freezes_ = 0;
    // The scale to go back to, meaningful only while freezes_ is above 0; a game running at 0.5
    // when the first wait begins returns to 0.5.
    static inline float frozenScale_ = 1;
};
