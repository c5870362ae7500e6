/*
 * Drives one image's opacity through a single tween handle, fadeTween. Fade is the one place that
 * starts a tween; the other methods show the image, call Fade and carry on from its end callback.
 * Those callbacks hold Refs and test them, because the component or its image may be gone by the
 * time they run.
 */
#include "game/ui/UIFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

GT_DEFINE_TYPE(UIFade, "UIFade") {
    t.Field("imgFade", &UIFade::imgFade);
}

namespace {
constexpr float kHoldSeconds = 0.3f;
}

engine::Tween UIFade::Fade(float endvalue, float duration, std::function<void()> onEnd) {
    fadeTween.Kill(false);
    fadeTween = engine::Tween();
    engine::Image* img = imgFade.Get();
    if (!img) {
        GT_CLOG_WARNING("no fade image; the fade's callback runs at once");
        if (onEnd) onEnd();
        return {};
    }
    engine::Ref<engine::Image> image(img);
    engine::Ref<UIFade> self(this);
    engine::Tween tween = engine::Tween::To([image] { return image ? image->GetAlpha() : 0.0f; },
                                            [image](float a) {
                                                if (image) image->SetAlpha(a);
                                            },
                                            endvalue, duration)
                              .SetEase(engine::Ease::Linear)
                              .SetUpdate(true)
                              .SetTarget(img);
    fadeTween = tween;
    tween.OnComplete([self, tween, onEnd = std::move(onEnd)] {
        // The handle is cleared before onEnd, which may start the next fade; the comparison keeps
        // a finished tween from wiping the handle of a newer one.
        if (self && self->fadeTween == tween) self->fadeTween = engine::Tween();
        if (onEnd) onEnd();
    });
    return tween;
}

void UIFade::ShowImage(bool show) {
    if (engine::Image* img = imgFade.Get()) img->GetGameObject().SetActive(show);
}

// With a duration of 1, the callback runs at 1 s, the clearing starts at 1.3 s and the image is
// hidden at 2.3 s.
void UIFade::FadeIn(float duration, std::function<void()> callback) {
    if (!imgFade) {
        // One line for the whole sequence rather than one per step.
        GT_CLOG_WARNING("no fade image; the fade's callback runs at once");
        if (callback) callback();
        return;
    }
    ShowImage(true);
    engine::Ref<UIFade> self(this);
    Fade(1, duration, [self, duration, callback = std::move(callback)] {
        if (callback) callback();
        // The callback may have destroyed this component. If it started a fade of its own here,
        // the hold below replaces it.
        if (!self) return;
        // A fade from 1 to 1 changes nothing visible and serves as the hold's timer.
        self->Fade(1, kHoldSeconds, [self, duration] {
            if (self) self->FadeOut(duration);
        });
    });
}

engine::Tween UIFade::FFadeIn(float duration, std::function<void()> callback) {
    ShowImage(true);
    return Fade(1, duration, std::move(callback));
}

void UIFade::FadeIn(float duration) {
    ShowImage(true);
    Fade(1, duration, nullptr);
}

void UIFade::FadeOut(float duration) {
    engine::Ref<UIFade> self(this);
    // Hiding waits for completion, so a fade that replaces this one doesn't have its image
    // switched off.
    Fade(0, duration, [self] {
        if (self) self->ShowImage(false);
    });
}

void UIFade::FadeUI(std::function<void()> callback) {
    FadeIn(1, std::move(callback));
}

float UIFade::Alpha() const {
    const engine::Image* img = imgFade.Get();
    return img ? img->GetAlpha() : 0.0f;
}
