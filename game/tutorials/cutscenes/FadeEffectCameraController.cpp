/*
 * Tweens an image's opacity, with one current tween at a time. The fades go through To, which
 * kills the tween held in current_ before storing the next, so a new fade replaces the running
 * one.
 */
#include "game/tutorials/cutscenes/FadeEffectCameraController.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

GT_DEFINE_TYPE(FadeEffectCameraController, "FadeEffectCameraController") {
    t.Field("imgFade", &FadeEffectCameraController::imgFade)
        .Field("fadeTime", &FadeEffectCameraController::fadeTime)
        .Field("startFadedOut", &FadeEffectCameraController::startFadedOut);
}

void FadeEffectCameraController::SetAlpha(float a) {
    if (engine::Image* img = imgFade.Get()) img->SetAlpha(a);
}

float FadeEffectCameraController::Alpha() const {
    const engine::Image* img = imgFade.Get();
    return img ? img->GetAlpha() : 0.0f;
}

engine::Tween FadeEffectCameraController::To(float value, float duration) {
    current_.Kill(false);
    engine::Image* img = imgFade.Get();
    if (!img) {
        GT_CLOG_WARNING("no fade image");
        return {};
    }
    // The tween's callbacks hold a Ref, so if the image goes first they read 0 and write nothing.
    engine::Ref<engine::Image> image(img);
    current_ = engine::Tween::To([image] { return image ? image->GetAlpha() : 0.0f; },
                                 [image](float a) {
                                     if (image) image->SetAlpha(a);
                                 },
                                 value, duration)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(img);
    return current_;
}

engine::Tween FadeEffectCameraController::FadeOut() {
    SetAlpha(0);
    return To(1, fadeTime);
}

engine::Tween FadeEffectCameraController::FadeIn() {
    SetAlpha(1);
    return To(0, fadeTime);
}

void FadeEffectCameraController::SetImageFade() {
    // Killed first, or the running tween would overwrite the 0 on its next step.
    current_.Kill(false);
    SetAlpha(0);
}

// Starts from the present opacity, unlike FadeOut. The returned tween covers only the rise: with
// timeWait 2 and fadeTime 1 it ends after 2 s, and the fall takes 1 s more.
engine::Tween FadeEffectCameraController::FadeInOut(float timeWait) {
    engine::Tween up = To(1, timeWait);
    engine::Ref<FadeEffectCameraController> self(this);
    up.OnComplete([self] {
        if (!self) return;
        self->current_ = engine::Tween();  // this one is ending; never kill it from its own callback
        self->To(0, self->fadeTime);
    });
    return up;
}
