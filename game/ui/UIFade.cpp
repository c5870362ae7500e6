#include "game/ui/UIFade.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(UIFade, "UIFade") {
    t.Field("imgFade", &UIFade::imgFade);
}

void UIFade::Fade(float endvalue, float duration, std::function<void()> onEnd) {
    StopRoutine(fadeTween_);
    fadeTween_ = StartRoutine(FadeRoutine(endvalue, duration, std::move(onEnd)));
}

engine::Routine UIFade::FadeRoutine(float endvalue, float duration, std::function<void()> onEnd) {
    const float from = alpha;
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::WaitForFrame();
        elapsed += engine::Time::UnscaledDeltaTime();
        alpha = engine::math::Lerp(from, endvalue, duration > 0 ? elapsed / duration : 1);
    }
    alpha = endvalue;
    if (onEnd) onEnd();
}

void UIFade::FFadeIn(float duration, std::function<void()> callback) {
    if (engine::GameObject* img = imgFade.Get()) img->SetActive(true);
    Fade(1, duration, std::move(callback));
}

void UIFade::FadeOut(float duration) {
    Fade(0, duration, [this] {
        if (engine::GameObject* img = imgFade.Get()) img->SetActive(false);
    });
}
