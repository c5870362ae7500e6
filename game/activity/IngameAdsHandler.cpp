/*
 * Turns ad triggers and returns to the app into ad requests. Callbacks only raise flags, and
 * LateUpdate consumes them: the tracker's trigger leads to an interstitial, while a return in
 * mainScene starts a routine that fills the loading panel and then asks for an app-open ad. The
 * banner component shares no state with this; its own routine waits for the ads service and then
 * sets the banner up.
 */
#include "game/activity/IngameAdsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/activity/GameActivityTracker.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/SafeAreaPosition.h"

GT_DEFINE_TYPE(IngameAdsHandler, "IngameAdsHandler") {
    t.Field("mainScene", &IngameAdsHandler::mainScene);
    t.Field("sceneLoaderUI", &IngameAdsHandler::sceneLoaderUI);
}
GT_DEFINE_TYPE(IngameBannerAdsHandler, "IngameBannerAdsHandler") {
    t.Field("bannerPosition", &IngameBannerAdsHandler::bannerPosition);
}

void IngameAdsHandler::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    if (!sceneLoaderUI)
        if (engine::World* w = engine::World::Current())
            sceneLoaderUI = w->FindObjectOfType<SceneLoaderUI>(true);
    trigger_ = GameActivityTracker::OnTriggerAdsEvent().Add(this, [this] { flagShowInterAds_ = true; });
}

void IngameAdsHandler::OnDestroy() {
    GameActivityTracker::OnTriggerAdsEvent().Remove(trigger_);
}

void IngameAdsHandler::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::World* w = engine::World::Current();
    const std::string scene = w ? w->Scenes().ActiveSceneName() : std::string();
    GT_CLOG_INFO("Application pause: " << scene);
    if (scene == mainScene) {
        GT_CLOG_INFO("Flag load ads!");
        flagLoadAds_ = true;
    }
}

void IngameAdsHandler::LateUpdate() {
    if (flagShowInterAds_) {
        flagShowInterAds_ = false;
        // The flag is already cleared, so a request made while there is no ads service is dropped,
        // not retried.
        if (IAds* ads = ThirdPartyPlugin::Ads()) ads->ShowInterstitial();
    }
    if (flagLoadAds_) {
        flagLoadAds_ = false;
        // A return that arrives while the loading screen still runs is dropped too, since its flag
        // is cleared either way.
        if (!fakeLoadingRoutine_.IsRunning()) fakeLoadingRoutine_ = StartRoutine(ShowReturnLoadingMenu());
    }
}

engine::Routine IngameAdsHandler::ShowReturnLoadingMenu() {
    // Without a panel the wait and the ad still happen.
    if (SceneLoaderUI* panel = sceneLoaderUI.Get()) panel->ActiveLoading();
    float timer = 0;
    // Unscaled time keeps the bar moving at time scale 0. The loop ends at 4.95 of the 5 seconds,
    // so the bar stays below 99% until the last update after the ad step.
    while (timer < LoadingSeconds * 0.99f) {
        // Resolved again after each wait, because the panel may be destroyed while the routine is
        // suspended.
        if (SceneLoaderUI* panel = sceneLoaderUI.Get()) panel->UpdatePercent(timer / LoadingSeconds);
        timer += engine::Time::UnscaledDeltaTime();
        co_await engine::WaitForFrame();
    }
    if (IAds* ads = ThirdPartyPlugin::Ads()) {
        GT_CLOG_INFO("Try to show app open ads!");
        ads->ShowAppOpenAds();
        co_await engine::WaitForSecondsRealtime(0.75f);
    }
    if (SceneLoaderUI* panel = sceneLoaderUI.Get()) panel->UpdatePercent(1);
    fakeLoadingRoutine_.Reset();
}

void IngameBannerAdsHandler::Start() {
    StartRoutine(ShowBannerWhenBound());
}

engine::Routine IngameBannerAdsHandler::ShowBannerWhenBound() {
    co_await engine::WaitUntil([] { return ThirdPartyPlugin::Ads() != nullptr; });
    IAds* ads = ThirdPartyPlugin::Ads();
    ads->ShowBanner(true);
    ads->SetBannerPosition(bannerPosition);
    SafeAreaPosition::SetTopHeight(ads->GetBannerHeight());
}
