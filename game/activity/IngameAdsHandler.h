#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/services/IAds.h"

class SceneLoaderUI;

// Asks for an interstitial after a frame in which the tracker raised its ad trigger (once, however
// many triggers), and on a return to the app in the main scene shows a short loading screen that
// ends with an app-open ad.
class IngameAdsHandler : public engine::Component {
    GT_TYPE(IngameAdsHandler, engine::Component)
public:
    std::string mainScene;
    engine::Ref<SceneLoaderUI> sceneLoaderUI;

    static constexpr float LoadingSeconds = 5;
    bool IsShowingReturnLoading() const { return fakeLoadingRoutine_.IsRunning(); }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine ShowReturnLoadingMenu();

    bool flagShowInterAds_ = false;
    bool flagLoadAds_ = false;
    engine::RoutineHandle fakeLoadingRoutine_;
    engine::Event<>::Token trigger_ = 0;
};

// Turns the banner on once, places it and moves the HUD's top inset down by its height.
class IngameBannerAdsHandler : public engine::Component {
    GT_TYPE(IngameBannerAdsHandler, engine::Component)
public:
    IAds::BannerPosition bannerPosition = IAds::BannerPosition::TopCenter;

protected:
    void Start() override;

private:
    engine::Routine ShowBannerWhenBound();
};
