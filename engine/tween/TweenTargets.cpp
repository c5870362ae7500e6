/*
 * Wraps common properties as tweens: each function hands Tween::To a getter, a setter and an end
 * value, and sets the animated object as the tween's target. The getters and setters capture a
 * plain pointer, so that target link is what ends the tween when the object is destroyed.
 * Single-axis versions go through LocalMoveAxis and AnchorAxis.
 */
#include "engine/tween/TweenTargets.h"

#include "engine/core/Transform.h"

namespace engine {

// Each step writes all three axes, so running it beside a LocalMoveX, LocalMoveY or LocalMoveZ on
// the same transform lets whichever writes last win.
Tween LocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->GetLocalPosition(); },
                     [p](const glm::vec3& v) { p->SetLocalPosition(v); }, end, duration)
        .SetTarget(p);
}

namespace {
Tween LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    Transform* p = &t;
    return Tween::To([p, axis] { return p->GetLocalPosition()[axis]; },
                     [p, axis](float v) {
                         // The position is read again on each step and one axis replaced, so
                         // tweens on different axes can overlap. With the object at (1, 2, 3),
                         // writing 5 to axis 1 gives (1, 5, 3), keeping whatever x and z are by
                         // then.
                         glm::vec3 lp = p->GetLocalPosition();
                         lp[axis] = v;
                         p->SetLocalPosition(lp);
                     },
                     end, duration)
        .SetTarget(p);
}

// The two-dimensional counterpart of LocalMoveAxis; axis must be 0 or 1, as it indexes a vec2.
Tween AnchorAxis(IAnchoredPositionTarget& t, int axis, float end, float duration) {
    IAnchoredPositionTarget* p = &t;
    return Tween::To([p, axis] { return p->GetAnchoredPosition()[axis]; },
                     [p, axis](float v) {
                         glm::vec2 a = p->GetAnchoredPosition();
                         a[axis] = v;
                         p->SetAnchoredPosition(a);
                     },
                     end, duration)
        .SetTarget(p);
}
}  // namespace

Tween LocalMoveX(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 0, end, duration);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 1, end, duration);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
    return LocalMoveAxis(t, 2, end, duration);
}

// Works in world space on both the read and the write, so a parent moving meanwhile does not carry
// the path along, as it would with LocalMove.
Tween Move(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->GetPosition(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, end,
                     duration)
        .SetTarget(p);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Tween::To([p] { return p->GetLocalScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); },
                     end, duration)
        .SetTarget(p);
}

Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}

Tween LocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration) {
    Transform* p = &t;
    // The angles become a single orientation before the tween starts, so full turns are lost: 370
    // degrees about one axis ends where 10 does, and 270 from rest is the same orientation as -90.
    const glm::quat end = glm::quat(glm::radians(endEulerDegrees));
    return Tween::To([p] { return p->GetLocalRotation(); },
                     [p](const glm::quat& q) { p->SetLocalRotation(q); }, end, duration)
        .SetTarget(p);
}

Tween Fade(IAlphaTarget& t, float endAlpha, float duration) {
    IAlphaTarget* p = &t;
    return Tween::To([p] { return p->GetAlpha(); }, [p](float a) { p->SetAlpha(a); }, endAlpha, duration)
        .SetTarget(p);
}

Tween ColorTo(IColorTarget& t, const Color& end, float duration) {
    IColorTarget* p = &t;
    return Tween::To([p] { return p->GetColor(); }, [p](const Color& c) { p->SetColor(c); }, end, duration)
        .SetTarget(p);
}

Tween AnchorPos(IAnchoredPositionTarget& t, const glm::vec2& end, float duration) {
    IAnchoredPositionTarget* p = &t;
    return Tween::To([p] { return p->GetAnchoredPosition(); },
                     [p](const glm::vec2& v) { p->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(p);
}

Tween AnchorPosX(IAnchoredPositionTarget& t, float end, float duration) {
    return AnchorAxis(t, 0, end, duration);
}
Tween AnchorPosY(IAnchoredPositionTarget& t, float end, float duration) {
    return AnchorAxis(t, 1, end, duration);
}

}  // namespace engine
