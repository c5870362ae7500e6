#pragma once
#include "engine/core/Component.h"
#include "game/services/IAds.h"

namespace gridtown::testing {

// An ads service whose answers the test sets: rewarded ads ready or not, claimed or not, or left
// unanswered; interstitials ready or not, counted when shown.
class FakeAds : public engine::Component, public IAds {
    GT_TYPE(FakeAds, engine::Component)
public:
    bool ready = true;     // a rewarded ad is ready
    bool claim = true;     // the player earns the reward
    bool answers = true;   // the rewarded ad's callback runs at all
    int shown = 0;         // rewarded ads asked for
    bool interstitialReady = false;
    int interstitials = 0;

    bool IsRemoveAds() const override { return false; }
    void SetIsRemoveAds(bool) override {}
    float GetBannerHeight() override { return 0; }
    void ShowBanner(bool) override {}
    void SetBannerPosition(BannerPosition) override {}
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitials; }
    bool IsRewardedAdReady() override { return ready; }
    void ShowRewardedAd(OnRewardAdFinished done) override {
        ++shown;
        if (answers && done) done(claim);
    }
    bool IsAppOpenAdsReady() override { return false; }
    void ShowAppOpenAds() override {}
};

}  // namespace gridtown::testing
