#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/SdkStandIns.h"
#include "game/services/IAds.h"
#include "game/services/IThirdparty.h"

// The ads-mediation SDK wrapper: starts it, keeps one ad of each format loaded, retries failed
// loads with a growing back-off and reports revenue. Key and unit ids come from services.json.
class AdsMediation : public engine::Component {
    GT_TYPE(AdsMediation, engine::Component)
public:
    using OnAdPaid = std::function<void(const std::string& platform, const std::string& source,
                                        const std::string& unitName, const std::string& adFormat,
                                        double revenue, const std::string& currency)>;

    int bannerPosition = static_cast<int>(IAds::BannerPosition::BottomCenter);
    double lastTimeShowInterAds = 0;
    double lastTimeShowAppOpenAds = 0;
    double lastTimeCloseInterAds = 0;
    double lastTimeCloseAppOpenAds = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int appOpenAdRetryAttempt = 0;
    bool isUserClaimedRewarded = false;
    bool bannerEnableStatus = false;
    OnAdPaid OnAdPaidCallback;

    void Initialize();
    void ShowInterstitialAd();
    // The receiver gets the outcome once, after the call returns; a receiver still pending from
    // an earlier request gets false.
    void ShowRewardAd(IAds::OnRewardAdFinished callback);
    void ShowAppOpenAd();
    void ShowBanner(bool enable);
    void SetBannerPosition(int position);
    float BannerHeight() const;
    bool IsInterstitialAdAvailable() const;
    bool IsRewardAdAvailable() const;
    bool IsAppOpenAdAvailable() const;
    void LoadIntersitital();
    void LoadRewardedAd();
    void LoadAppOpenAds();

    // 2, 4, 8 ... 64 s, then 64 s for every further failure.
    static double RetryDelay(int attempt);

private:
    using Format = engine::sdk::AdsSdk::Format;
    void InitializeBanner();
    void InitializeInterstitialAd();
    void InitializeRewardAd();
    void InitializeAppOpenAd();
    void Retry(int& attempt, void (AdsMediation::*load)());
    engine::Routine RetryLater(double seconds, void (AdsMediation::*load)());
    void ReportRevenue(const engine::sdk::AdsSdk::AdInfo& info);
    void FinishRewarded(bool outcome);

    std::string bannerId_, interstitialId_, rewardedId_, appOpenAdsId_;
    IAds::OnRewardAdFinished OnRewardedAdFinished;
};

// Empty: referenced by the ads service and never called.
class AdsAlternative : public engine::Component {
    GT_TYPE(AdsAlternative, engine::Component)
};

// The ads policy: remove-ads, interstitial and app-open capping in game time, and the funnel
// events of each request.
class AdsImpl : public engine::Component, public IAds, public IThirdparty {
    GT_TYPE(AdsImpl, engine::Component)
public:
    engine::Ref<AdsMediation> adsMediation;
    engine::Ref<AdsAlternative> adsAlternative;
    double lastTimeOpenInterstitialAd = 0;
    double lastTimeOpenAppOpenAd = 0;

    bool IsRemoveAds() const override { return isRemoveAds_; }
    void SetIsRemoveAds(bool value) override { isRemoveAds_ = value; }
    float GetBannerHeight() override;
    void ShowBanner(bool isEnable) override;
    void SetBannerPosition(BannerPosition bannerPosition) override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedAdReady() override;
    void ShowRewardedAd(OnRewardAdFinished callback) override;
    bool IsAppOpenAdsReady() override;
    void ShowAppOpenAds() override;
    void Initialize() override;

    void OnAdPaid(const std::string& platform, const std::string& source, const std::string& unitName,
                  const std::string& adFormat, double revenue, const std::string& currency);

protected:
    void Awake() override;

private:
    AdsMediation* Mediation();
    bool isRemoveAds_ = false;
};
