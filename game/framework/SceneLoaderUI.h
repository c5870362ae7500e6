#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The loading panel: a fill that runs toward MaxPercent at 1 per second of real time, a "%" text,
// and 0.3 s fades of the panel in real time. The values are kept here too and pushed to the
// widgets whenever they change, so they read the same with or without the widgets.
class SceneLoaderUI : public engine::Component {
    GT_TYPE(SceneLoaderUI, engine::Component)
public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float CloseAt = 0.99f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> LoadingPercent;
    engine::Ref<engine::Text> LoadingText;
    // Stopped when the panel closes; nothing here starts it.
    engine::Tween animatedTween;
    float MaxPercent = 0;
    bool OnLoading = false;

    // The canvas group's alpha, the fill of LoadingPercent and the text of LoadingText.
    float Alpha() const { return alpha_; }
    float Fill() const { return fill_; }
    const std::string& Text() const { return text_; }
    bool Closing() const { return fadeOut_.IsActive(); }

    // Shows the panel and fades it in; OnLoading is set when the fade ends.
    void ActiveLoading();
    // Sets the target; closes the panel when the fill is already full.
    void UpdatePercent(float newPercent);
    // Fades the panel out and resets it. A close while one is fading out changes nothing.
    void Close();
    // Keeps the panel up with message in place of the percentage.
    void ShowError(const std::string& message);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Tween Fade(float target);
    void SetAlpha(float a);
    void SetFill(float f);
    void ResetPanel();

    float alpha_ = 0;
    float fill_ = 0;
    std::string text_ = "0%";
    engine::Tween fadeIn_;
    engine::Tween fadeOut_;
};
