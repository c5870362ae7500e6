#pragma once
#include <functional>

class IAds {
public:
    // The ads-mediation SDK's own numbering; passed through unchanged.
    enum class BannerPosition : int {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Centered = 3,
        CenterLeft = 4,
        CenterRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };
    // True when the player earned the reward.
    using OnRewardAdFinished = std::function<void(bool isClaimed)>;

    virtual ~IAds() = default;
    virtual bool IsRemoveAds() const = 0;
    virtual void SetIsRemoveAds(bool value) = 0;
    virtual float GetBannerHeight() = 0;
    virtual void ShowBanner(bool isEnable) = 0;
    virtual void SetBannerPosition(BannerPosition bannerPosition) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedAdReady() = 0;
    // The callback runs exactly once and never from inside this call: with whether the reward was
    // earned when the ad closes, and with false when no ad is ready, the ad fails to display or a
    // newer request replaces this one.
    virtual void ShowRewardedAd(OnRewardAdFinished callback) = 0;
    virtual bool IsAppOpenAdsReady() = 0;
    virtual void ShowAppOpenAds() = 0;
};

// "TopLeft", "BottomCenter"...; "" for a value outside the enumeration.
const char* BannerPositionName(IAds::BannerPosition position);
