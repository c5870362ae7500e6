/*
 * Runs the death popup as a chain of caption fade, picture fade, hold and hide. fade_ holds
 * whichever tween is running, so killing that one handle stops the fading part.
 */
#include "game/ui/UIPopupWasted.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(UIPopupWasted, "UIPopupWasted") {
    t.Field("showImage", &UIPopupWasted::showImage).Field("wasted", &UIPopupWasted::wasted);
}

namespace {
constexpr float kFadeSeconds = 3;
constexpr float kHoldSeconds = 2;

// An unscaled alpha tween that ends silently with its graphic.
engine::Tween FadeGraphic(engine::Graphic* g, float end, float duration) {
    engine::Ref<engine::Graphic> ref(g);
    return engine::Tween::To([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                             [ref](float a) {
                                 if (ref) ref->SetAlpha(a);
                             },
                             end, duration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(g);
}
}  // namespace

void UIPopupWasted::ShowPopup() {
    GetGameObject().SetActive(true);
    // A second death while the popup runs starts it again rather than stacking two timelines.
    fade_.Kill(false);
    // The hold is a delayed call, not a tween, so killing fade_ does not stop it. Left alone, a
    // hold already 1 s old would hide the restarted popup 1 s later.
    CancelInvoke("Wait");
    engine::Ref<UIPopupWasted> self(this);
    auto afterCaption = [self] {
        if (!self) return;
        auto afterImage = [self] {
            if (self) self->Invoke("Wait", kHoldSeconds, [self] { self->Wait(); });
        };
        if (engine::Image* img = self->showImage.Get()) {
            self->fade_ = FadeGraphic(img, 1, kFadeSeconds);
            self->fade_.OnComplete(afterImage);
        } else {
            // A missing graphic skips its own fade: without the caption the popup lasts 3 + 2 = 5
            // s, and without either only the 2 s hold.
            afterImage();
        }
    };
    if (engine::Text* caption = wasted.Get()) {
        fade_ = FadeGraphic(caption, 1, kFadeSeconds);
        fade_.OnComplete(afterCaption);
    } else {
        afterCaption();
    }
}

void UIPopupWasted::Wait() {
    // Without this, a call in mid-fade would let the tween raise the alpha again after it is
    // zeroed below.
    fade_.Kill(false);
    if (engine::Text* caption = wasted.Get()) caption->SetAlpha(0);
    if (engine::Image* img = showImage.Get()) img->SetAlpha(0);
    GetGameObject().SetActive(false);
}
