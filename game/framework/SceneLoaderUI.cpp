/*
 * Drives the loading panel through a cycle: fade in, fill toward the target, fade out, reset and
 * deactivate. OnLoading gates the filling and is true only between the end of the fade-in and the
 * reset or an error. Alpha, fill and text change through two setters that also update the widgets
 * present.
 */
#include "game/framework/SceneLoaderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(SceneLoaderUI, "SceneLoaderUI") {
    t.Field("canvasGroup", &SceneLoaderUI::canvasGroup)
        .Field("LoadingPercent", &SceneLoaderUI::LoadingPercent)
        .Field("LoadingText", &SceneLoaderUI::LoadingText);
}

void SceneLoaderUI::Awake() {
    // The widgets start from the panel's values, whatever the content says.
    SetAlpha(alpha_);
    SetFill(fill_);
}

void SceneLoaderUI::ActiveLoading() {
    GetGameObject().SetActive(true);
    // A fade-out still running must stop here, or its completion would reset and hide the panel
    // just opened.
    fadeOut_.Kill();
    fadeIn_.Kill();
    fadeIn_ = Fade(1).OnComplete([this] { OnLoading = true; });
}

void SceneLoaderUI::UpdatePercent(float newPercent) {
    MaxPercent = newPercent;
    if (fill_ == 1.0f) Close();
}

void SceneLoaderUI::Close() {
    // Update asks for a close on each frame once the fill is near full; this test keeps the first
    // fade-out from being restarted.
    if (fadeOut_.IsActive() || !GetGameObject().ActiveInHierarchy()) return;
    fadeIn_.Kill();
    fadeOut_ = Fade(0).OnComplete([this] { ResetPanel(); });
}

void SceneLoaderUI::ShowError(const std::string& message) {
    GetGameObject().SetActive(true);
    fadeOut_.Kill();
    fadeIn_.Kill();
    // With filling off, Update cannot overwrite the message with a percentage.
    OnLoading = false;
    SetAlpha(1);
    text_ = message;
    if (engine::Text* label = LoadingText.Get()) label->SetText(text_);
}

void SceneLoaderUI::Update() {
    if (!OnLoading) return;
    // The frame time is the largest step: from 0.5 toward 0.675, a 0.1 s frame gives 0.6 and the
    // next stops at 0.675.
    SetFill(engine::math::MoveTowards(fill_, MaxPercent, engine::Time::UnscaledDeltaTime()));
    if (fill_ >= CloseAt) Close();
}

void SceneLoaderUI::OnDestroy() {
    // The fades hold this object in their callbacks, so they must not outlive it.
    fadeIn_.Kill();
    fadeOut_.Kill();
}

engine::Tween SceneLoaderUI::Fade(float target) {
    // Real time, so a paused game (time scale 0) still shows and hides the panel.
    return engine::Tween::To([this] { return alpha_; }, [this](float a) { SetAlpha(a); }, target, FadeSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(this);
}

void SceneLoaderUI::SetAlpha(float a) {
    alpha_ = a;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(a);
}

void SceneLoaderUI::SetFill(float f) {
    fill_ = f;
    // The cast drops the fraction, so 0.675 reads "67%".
    text_ = std::to_string(static_cast<int>(f * 100)) + "%";
    if (engine::Image* image = LoadingPercent.Get()) image->fillAmount = f;
    if (engine::Text* label = LoadingText.Get()) label->SetText(text_);
}

void SceneLoaderUI::ResetPanel() {
    OnLoading = false;
    SetFill(0);
    MaxPercent = 0;
    GetGameObject().SetActive(false);
    animatedTween.Kill();
}
