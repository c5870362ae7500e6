#pragma once
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/tween/TweenSystem.h"
#include "game/services/IAds.h"
#include "game/ui/UIGamePlayManager.h"
#include "tests/support/WorldFixture.h"

// Counts the ads shown; interstitials are ready unless told otherwise, rewarded ads when told,
// and a rewarded ad completes with `rewardEarned`.
class CountingAds : public engine::Component, public IAds {
public:
    int interstitials = 0, rewarded = 0;
    bool interstitialReady = true, rewardedReady = false, rewardEarned = true;
    bool IsRemoveAds() const override { return false; }
    void SetIsRemoveAds(bool) override {}
    float GetBannerHeight() override { return 0; }
    void ShowBanner(bool) override {}
    void SetBannerPosition(BannerPosition) override {}
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitials; }
    bool IsRewardedAdReady() override { return rewardedReady; }
    void ShowRewardedAd(OnRewardAdFinished done) override {
        ++rewarded;
        if (done) done(rewardEarned);
    }
    bool IsAppOpenAdsReady() override { return false; }
    void ShowAppOpenAds() override {}
};

// The game's HUD template in a bare world: tweens and input running, the root initialised as the
// player spawner would, at a fixed 1/50 s frame.
class HudWorld : public gridtown::testing::WorldFixture {
protected:
    HudWorld() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Time::SetTimeScale(1);
        BeforeHud();
        root = engine::Instantiate(engine::TemplateRef{"ui/GameplayHUD.json"});
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<UIGamePlayManager>();
        ASSERT_NE(hud, nullptr);
        ui = hud->characterUIController.Get();
        ASSERT_NE(ui, nullptr);
        // The on-foot widgets show, as the on-foot input would show them.
        engine::Transform* onFoot = hud->PlayerHUDCanvas->GetTransform().Find("OnFootControls");
        ASSERT_NE(onFoot, nullptr);
        onFoot->GetGameObject().SetActive(true);
        hud->Initialize();
        StepFrames(1);
    }
    // Managers the HUD should find when it starts.
    virtual void BeforeHud() {}
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Steps frames (1/50 s each, scaled or not) until `seconds` of real time have passed.
    void StepReal(float seconds) { StepFrames(static_cast<int>(seconds * 50 + 0.5f)); }
    void Tap(const char* key) {
        engine::TouchControls::PressKey(key);
        StepFrames(1);
        engine::TouchControls::ReleaseKey(key);
        StepFrames(1);
    }

    engine::GameObject* root = nullptr;
    UIGamePlayManager* hud = nullptr;
    CharacterUIController* ui = nullptr;
};
