/*
 * Scrolls by changing the content's anchoredPosition. Drag and wheel handlers work out a wanted
 * position and hand it to SetContentPosition, which holds disabled axes still and raises
 * onValueChanged. LateUpdate measures velocity while a drag is on, then uses it to glide or spring
 * back once the drag has ended. Bounds puts view and content in the same space, and both the
 * limits and the normalized position are derived from it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

GT_DEFINE_TYPE(ScrollRect, "ScrollRect") {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

RectTransform& ScrollRect::View() const {
    return viewport ? *viewport.Get() : GetRectTransform();
}

void ScrollRect::Bounds(Rect& view, Rect& box) const {
    RectTransform& v = View();
    view = v.GetRect();
    box = Rect{};
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    // The corners go through world space, so scale or rotation between content and viewport is
    // counted. The inverted start values are replaced by the first corner.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& w : corners) {
        const glm::vec2 p(v.GetTransform().InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    box = Rect::MinMax(lo, hi);
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    for (int a = 0; a < 2; ++a) {
        // With a view of 100, content of 60 and pivot 1, the excess of 40 all goes below the
        // minimum. The box then spans exactly 100, which leaves no room to scroll on that axis.
        const float excess = view.Size()[a] - box.Size()[a];
        if (excess > 0) {
            lo[a] = box.Min()[a] - excess * c->pivot[a];
            hi[a] = box.Max()[a] + excess * (1 - c->pivot[a]);
        }
    }
    box = Rect::MinMax(lo, hi);
}

// Gives the shift that would close the gap between view edge and content after a move by delta, or
// zero where there is no gap. With the view at 0 to 100 and content at -50 to 150, a delta of 70
// puts the content's low edge at 20, so the result is -20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view, box;
    Bounds(view, box);
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = box.Min()[a] + delta[a], hi = box.Max()[a] + delta[a];
        // The small tolerance keeps float rounding at an edge from counting as a gap.
        if (lo > view.Min()[a] + 0.001f)
            offset[a] = view.Min()[a] - lo;
        else if (hi < view.Max()[a] - 0.001f)
            offset[a] = view.Max()[a] - hi;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition;
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Listeners hear only of real changes, and after the move, so the normalized position they get
    // is the new one.
    if (p != cur) {
        c->SetAnchoredPosition(p);
        onValueChanged.Invoke(GetNormalizedPosition());
    }
}

bool ScrollRect::LocalPoint(const PointerEventData& e, glm::vec2& out) const {
    Canvas* canvas = nullptr;
    // The nearest canvas at or above this object decides the camera. Without a canvas the camera
    // stays null, and the point is treated as a screen-space overlay.
    for (Transform* t = &GetTransform(); t && !canvas; t = t->GetParent())
        canvas = t->GetGameObject().GetComponent<Canvas>();
    const Camera* cam = canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), e.position, cam, out);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
    // From the press, so the content keeps up with the finger across the drag threshold.
    PointerEventData press = e;
    press.position = e.pressPosition;
    // If the press misses the viewport's plane the drag never starts, and OnDrag ignores the moves
    // that follow.
    if (!LocalPoint(press, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 local;
    if (!LocalPoint(e, local)) return;
    // Measured from the start of the drag rather than the last event, so rounding does not build
    // up over a long drag.
    glm::vec2 pos = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = CalculateOffset(pos - content->anchoredPosition);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        // Overshoot shrinks the further it goes.
        Rect view, box;
        Bounds(view, box);
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) {
                const float size = std::max(view.Size()[a], 1.0f);
                const float over = -offset[a];
                pos[a] -= over - (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size * math::Sign(over);
            }
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // velocity is kept, which lets LateUpdate carry the movement on when inertia is set.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    glm::vec2 delta = e.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // With one axis enabled, the stronger wheel direction drives it. On a horizontal list, a wheel
    // step of (0, 1) becomes y -1 and then x -1, moving the content 20 units left at sensitivity
    // 1.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 pos = content->anchoredPosition + delta * scrollSensitivity * 20.0f;
    // Elastic content may be pushed past its edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    glm::vec2 pos = c->anchoredPosition;
    if (!dragging_ && dt > 0) {
        // A zero delta asks how far the content is out of bounds where it stands now.
        const glm::vec2 offset = CalculateOffset(glm::vec2(0));
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                // The spring starts from the current velocity, so a flick that reaches the edge
                // carries its speed into it.
                float v = velocity[a];
                float smooth = elasticity;
                pos[a] = math::SmoothDamp(pos[a], pos[a] + offset[a], v, smooth, 1e9f, dt);
                if (std::fabs(v) < 1) v = 0;
                velocity[a] = v;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.135, half a second leaves about 0.37. Below 1 unit per second the
                // glide stops outright, as the decay alone would never reach zero.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            c->anchoredPosition = pos;
            pos += CalculateOffset(glm::vec2(0));
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        // Blends the measured speed in over several frames, so one uneven frame does not set the
        // release speed. A 0.02 second frame counts for 20 percent, and from 0.1 seconds on the
        // new value replaces the old.
        const glm::vec2 v = (c->anchoredPosition - prevPosition_) / dt;
        velocity = glm::mix(velocity, v, std::min(dt * 10, 1.0f));
    }
    // Stored outside drags too, so the first sample of a new drag covers a single frame.
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

glm::vec2 ScrollRect::GetNormalizedPosition() const {
    Rect view, box;
    Bounds(view, box);
    glm::vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        const float range = box.Size()[a] - view.Size()[a];
        // With the view at 0 to 100 and content at -50 to 150, the range is 100 and the result 50
        // / 100 = 0.5. Content that fits has no range and reports 0, which also avoids dividing by
        // zero.
        out[a] = range > 0.001f ? (view.Min()[a] - box.Min()[a]) / range : 0;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    Rect view, box;
    Bounds(view, box);
    glm::vec2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float range = box.Size()[a] - view.Size()[a];
        if (range <= 0) continue;
        // The inverse of GetNormalizedPosition: in the same example, 0.5 asks for a content
        // minimum of -50. Values outside 0 to 1 stop at the ends.
        const float wantedMin = view.Min()[a] - math::Clamp01(n[a]) * range;
        pos[a] += wantedMin - box.Min()[a];
    }
    SetContentPosition(pos);
}

}  // namespace engine
