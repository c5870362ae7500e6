#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The loading panel: a fill that runs toward MaxPercent at 1 per second of real time, a "%" text,
// and 0.3 s fades of the panel in real time. Until the UI toolkit lands the canvas group's
// alpha, the image's fill and the label's text are kept here as values.
class SceneLoaderUI : public engine::Component {
    GT_TYPE(SceneLoaderUI, engine::Component)
public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float CloseAt = 0.99f;

    float MaxPercent = 0;
    bool OnLoading = false;

    // The canvas group's alpha, the fill of LoadingPercent and the text of LoadingText.
    float Alpha() const { return alpha_; }
    float Fill() const { return fill_; }
    const std::string& Text() const { return text_; }
    bool Closing() const { return fadeOut_.IsRunning(); }

    // Shows the panel and fades it in; OnLoading is set when the fade ends.
    void ActiveLoading();
    // Sets the target; closes the panel when the fill is already full.
    void UpdatePercent(float newPercent);
    // Fades the panel out and resets it. A close while one is fading out changes nothing.
    void Close();

protected:
    void Update() override;

private:
    engine::Routine Fade(float target, bool closing);

    float alpha_ = 0;
    float fill_ = 0;
    std::string text_ = "0%";
    engine::RoutineHandle fadeIn_;
    engine::RoutineHandle fadeOut_;
};
