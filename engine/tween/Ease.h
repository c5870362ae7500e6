#pragma once

namespace engine {

// The easing table. Custom means "use the tween's curve or function".
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Custom,
};

constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 (Back and Elastic leave [0, 1] in between).
// overshoot drives Back; for Elastic it is the amplitude (>= 1) and period the oscillation
// period (0 picks 0.3, or 0.45 for InOut).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine
