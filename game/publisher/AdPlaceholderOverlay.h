#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// On a desktop no ad network draws anything: a labelled panel stands over the game while the
// stand-in shows an ad, and a labelled strip stands where the banner would be.
class AdPlaceholderOverlay : public engine::Component {
    GT_TYPE(AdPlaceholderOverlay, engine::Component)
public:
    engine::Ref<engine::GameObject> adPanel;
    engine::Ref<engine::Text> adLabel;
    engine::Ref<engine::GameObject> bannerStrip;

protected:
    void Awake() override;
    void Update() override;
};
