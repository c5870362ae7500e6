/*
 * Blends two camera states into one by a weight. CameraState::Lerp is the entry for whole states:
 * it clamps the weight, mixes position, rotation and lens, then settles the clear settings by
 * which side carries them. LensSettings::Lerp does not clamp on its own, so a direct caller has to
 * pass a weight in range.
 */
#include "engine/cinema/CameraState.h"

#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(LensSettings, "LensSettings") {
    t.Field("fieldOfView", &LensSettings::fieldOfView);
    t.Field("nearClipPlane", &LensSettings::nearClipPlane);
    t.Field("farClipPlane", &LensSettings::farClipPlane);
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings out;
    out.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
    out.nearClipPlane = math::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    out.farClipPlane = math::Lerp(a.farClipPlane, b.farClipPlane, t);
    return out;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = math::Clamp01(t);
    CameraState out;
    out.position = math::Lerp(a.position, b.position, t);
    out.rotation = math::Slerp(a.rotation, b.rotation, t);
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    if (a.hasClear && b.hasClear) {
        out.hasClear = true;
        // Flags cannot be mixed, so they jump: t = 0.01 already gives b's flags while the colour
        // is still almost a's.
        out.clearFlags = t > 0 ? b.clearFlags : a.clearFlags;
        out.backgroundColor = Color::Lerp(a.backgroundColor, b.backgroundColor, t);
    } else if (b.hasClear || a.hasClear) {
        // With one carrier its settings are taken whole whatever t is, so they apply even at the
        // other side's end of the blend.
        const CameraState& s = b.hasClear ? b : a;
        out.hasClear = true;
        out.clearFlags = s.clearFlags;
        out.backgroundColor = s.backgroundColor;
    }
    return out;
}

}  // namespace engine
