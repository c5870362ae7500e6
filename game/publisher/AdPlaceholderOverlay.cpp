#include "game/publisher/AdPlaceholderOverlay.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/SdkStandIns.h"

GT_DEFINE_TYPE(AdPlaceholderOverlay, "AdPlaceholderOverlay") {
    t.Field("adPanel", &AdPlaceholderOverlay::adPanel)
        .Field("adLabel", &AdPlaceholderOverlay::adLabel)
        .Field("bannerStrip", &AdPlaceholderOverlay::bannerStrip);
}

void AdPlaceholderOverlay::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
}

void AdPlaceholderOverlay::Update() {
    using Sdk = engine::sdk::AdsSdk;
    // Holds a format only while an ad is up, so has_value doubles as the panel's wanted state.
    const auto showing = Sdk::Showing();
    if (engine::GameObject* panel = adPanel.Get()) {
        // Compared first so that SetActive runs on a change, not on each frame.
        if (panel->ActiveSelf() != showing.has_value()) panel->SetActive(showing.has_value());
    }
    if (showing)
        if (engine::Text* label = adLabel.Get())
            label->SetText(std::string(showing == Sdk::Format::Rewarded      ? "Rewarded"
                                       : showing == Sdk::Format::AppOpen     ? "App-open"
                                                                             : "Interstitial") +
                           " ad (placeholder)");
    if (engine::GameObject* strip = bannerStrip.Get())
        if (strip->ActiveSelf() != Sdk::BannerVisible()) strip->SetActive(Sdk::BannerVisible());
}
