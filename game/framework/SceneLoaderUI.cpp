#include "game/framework/SceneLoaderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(SceneLoaderUI, "SceneLoaderUI") {}

void SceneLoaderUI::ActiveLoading() {
    GetGameObject().SetActive(true);
    StopRoutine(fadeOut_);
    StopRoutine(fadeIn_);
    fadeIn_ = StartRoutine(Fade(1, false));
}

void SceneLoaderUI::UpdatePercent(float newPercent) {
    MaxPercent = newPercent;
    if (fill_ == 1.0f) Close();
}

void SceneLoaderUI::Close() {
    if (fadeOut_.IsRunning() || !GetGameObject().ActiveInHierarchy()) return;
    StopRoutine(fadeIn_);
    fadeOut_ = StartRoutine(Fade(0, true));
}

void SceneLoaderUI::Update() {
    if (!OnLoading) return;
    fill_ = engine::math::MoveTowards(fill_, MaxPercent, engine::Time::UnscaledDeltaTime());
    text_ = std::to_string(static_cast<int>(fill_ * 100)) + "%";
    if (fill_ >= CloseAt) Close();
}

engine::Routine SceneLoaderUI::Fade(float target, bool closing) {
    const float from = alpha_;
    const double start = engine::Time::RealtimeSinceStartup();
    for (;;) {
        co_await engine::WaitForFrame();
        const double t = (engine::Time::RealtimeSinceStartup() - start) / FadeSeconds;
        alpha_ = t >= 1 ? target : from + (target - from) * static_cast<float>(t);
        if (t >= 1) break;
    }
    if (!closing) {
        OnLoading = true;
        co_return;
    }
    OnLoading = false;
    fill_ = 0;
    text_ = "0%";
    MaxPercent = 0;
    // animatedTween is stopped here once the tweens land; nothing starts it yet.
    GetGameObject().SetActive(false);
}
