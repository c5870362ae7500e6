#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

// Owns the HUD's full-screen fade image and its tween. All fades run in unscaled time (they go
// on while the game is paused). Every Fade replaces the running one, whose end callbacks (and
// so the rest of its sequence) are dropped.
class UIFade : public engine::Component {
    GT_TYPE(UIFade, engine::Component)
public:
    engine::Ref<engine::Image> imgFade;
    engine::Tween fadeTween;

    // The primitive the others use. Without a fade image onEnd runs at once (logged), so a
    // caller waiting on it is never stranded.
    engine::Tween Fade(float endvalue, float duration, std::function<void()> onEnd);
    // Opaque over duration, callback, 0.3 s hold, clear over duration, image hidden.
    void FadeIn(float duration, std::function<void()> callback);
    // Opaque over duration, then callback; the image stays opaque. Returns the fade's tween.
    engine::Tween FFadeIn(float duration, std::function<void()> callback);
    void FadeIn(float duration);
    // Clear over duration, then the image is hidden.
    void FadeOut(float duration);
    // FadeIn(1, callback).
    void FadeUI(std::function<void()> callback);

    // The fade image's opacity (0 without one).
    float Alpha() const;

private:
    void ShowImage(bool show);
};
