/*
 * Maps a progress value from 0 to 1 onto an easing curve chosen by enum. Evaluate clamps the input
 * and computes most curves in place, leaving bounce and elastic to helpers. The in-out forms
 * squeeze an in curve into the first half and an out curve into the second, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas with the same steepness, each shifted to its own low point. The offsets make
// neighbouring pieces meet at 1: at t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the
// second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic; amplitude below 1 is raised to 1.
float ElasticPhase(float amplitude, float period) {
    // Both branches agree at amplitude 1, where asin(1) is a quarter turn. The test also keeps
    // asin's argument from exceeding 1.
    if (amplitude < 1) return period / 4;
    return period / (2 * kPi) * std::asin(1 / amplitude);
}

float InElastic(float t, float a, float p) {
    // The ends are returned exactly, as the decaying sine would leave a small remainder at 0.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = ElasticPhase(a, p);
    a = std::max(a, 1.0f);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float a, float p) {
    // Here the remainder would be at t = 1, where the wave has shrunk to about a thousandth but
    // not to zero.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = ElasticPhase(a, p);
    a = std::max(a, 1.0f);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // The curves rely on this range: the circular ones would otherwise take the root of a negative
    // number.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
        // Custom has no formula here and gives the same result as Linear.
        case Ease::Custom:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to
            // exactly 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic:
            // For the elastic curves overshoot serves as the amplitude. A period of zero or less
            // is replaced by a default, which also avoids a division by zero in the sine.
            return InElastic(t, overshoot, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, overshoot, period > 0 ? period : 0.3f);
        case Ease::InOutElastic: {
            const float p = period > 0 ? period : 0.45f;
            return t < 0.5f ? InElastic(2 * t, overshoot, p) / 2
                            : (1 + OutElastic(2 * t - 1, overshoot, p)) / 2;
        }
        case Ease::InBack:
            // Dips below 0 before rising: with s = 1.7, t = 0.5 gives 0.25 * (1.35 - 1.7) =
            // -0.0875. OutBack mirrors this and passes 1 by the same amount.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for part
            // of that.
            const float s2 = s * 1.525f;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((s2 + 1) * 2 * t - s2) / 2;
            const float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InBounce:
            // The in curve is the out curve turned around in both time and value, so one helper
            // serves all three bounce cases.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the listed cases, which then eases linearly.
    return t;
}

}  // namespace engine
