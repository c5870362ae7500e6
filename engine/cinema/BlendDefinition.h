#pragma once
#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

enum class BlendStyle {
    Cut = 0,
    EaseInOut = 1,
    EaseIn = 2,
    EaseOut = 3,
    HardIn = 4,
    HardOut = 5,
    Linear = 6,
    Custom = 7
};

// How the brain moves from one live camera to the next.
struct BlendDefinition {
    GT_RECORD(BlendDefinition)
public:
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2;  // seconds
    // Used by Custom; a function set at run time wins over the keys.
    AnimationCurve customCurve;
    std::function<float(float)> customFunction;

    BlendDefinition() = default;
    BlendDefinition(BlendStyle s, float seconds) : style(s), time(seconds) {}

    // A cut: no blend at all.
    bool IsCut() const { return style == BlendStyle::Cut || !(time > 0); }
    // The blend weight at progress t in [0, 1] (clamped): 0 is all outgoing, 1 all incoming.
    float Weight(float t) const;
};

}  // namespace engine
