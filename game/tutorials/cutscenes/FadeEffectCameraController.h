#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

// The cutscene's fade panel: tweens the opacity of a canvas image.
class FadeEffectCameraController : public engine::Component {
    GT_TYPE(FadeEffectCameraController, engine::Component)
public:
    engine::Ref<engine::Image> imgFade;
    float fadeTime = 1;
    bool startFadedOut = false;

    // Opacity 0 then up to 1 over fadeTime.
    engine::Tween FadeOut();
    // Opacity 1 then down to 0 over fadeTime.
    engine::Tween FadeIn();
    // Opacity 0 at once, colour kept.
    void SetImageFade();
    // Up to 1 over timeWait, then down to 0 over fadeTime.
    engine::Tween FadeInOut(float timeWait);
    void SetAlpha(float a);
    float Alpha() const;

private:
    engine::Tween To(float value, float duration);
    engine::Tween current_;
};
