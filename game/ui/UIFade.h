#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// Owns the HUD's full-screen fade image. Until the UI toolkit and tweens exist the fade is a
// timed alpha value in unscaled time; every Fade replaces the running one without its callbacks.
class UIFade : public engine::Component {
    GT_TYPE(UIFade, engine::Component)
public:
    engine::Ref<engine::GameObject> imgFade;
    float alpha = 0;

    void Fade(float endvalue, float duration, std::function<void()> onEnd);
    // Shows the image and fades it to opaque; it stays opaque.
    void FFadeIn(float duration, std::function<void()> callback);
    // Fades to clear, then hides the image.
    void FadeOut(float duration);

private:
    engine::Routine FadeRoutine(float endvalue, float duration, std::function<void()> onEnd);
    engine::RoutineHandle fadeTween_;
};
