#include "engine/cinema/BlendDefinition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(BlendDefinition, "BlendDefinition") {
    t.Field("style", &BlendDefinition::style);
    t.Field("time", &BlendDefinition::time);
    t.Field("customCurve", &BlendDefinition::customCurve);
}

namespace {

// Cubic Hermite on [0, 1] from 0 to 1 with the given end slopes.
float Hermite01(float t, float m0, float m1) {
    const float t2 = t * t, t3 = t2 * t;
    return (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) + (t3 - t2) * m1;
}

constexpr float kHardSlope = 1.5708f;  // pi/2: the steep end of the hard styles

}  // namespace

float BlendDefinition::Weight(float t) const {
    if (IsCut()) return 1;
    // NaN progress reads as finished rather than poisoning the pose.
    t = std::isnan(t) ? 1.0f : math::Clamp01(t);
    switch (style) {
        case BlendStyle::Cut:
            return 1;
        case BlendStyle::EaseInOut:
            return Hermite01(t, 0, 0);
        case BlendStyle::EaseIn:
            return Hermite01(t, 0, 1);
        case BlendStyle::EaseOut:
            return Hermite01(t, 1, 0);
        case BlendStyle::HardIn:
            return Hermite01(t, 0, kHardSlope);
        case BlendStyle::HardOut:
            return Hermite01(t, kHardSlope, 0);
        case BlendStyle::Linear:
            return t;
        case BlendStyle::Custom: {
            float w = t;
            if (customFunction)
                w = customFunction(t);
            else if (customCurve.Length() > 0)
                w = customCurve.Evaluate(t);
            // The ends are fixed so a blend always starts on the outgoing pose and lands on the live one.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::isfinite(w) ? w : t;
        }
    }
    return t;
}

}  // namespace engine
