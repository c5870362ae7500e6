/*
 * Keeps a value within a range and maps it to and from a position along a track. Presses and drags
 * go through UpdateDrag to a fraction from 0 to 1, then to Set, which clamps, stores, redraws and
 * notifies. UpdateVisuals goes the other way, turning the value into anchors for the fill and the
 * handle. Both directions use the same axis and reversal rules, so they have to change together.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

GT_DEFINE_TYPE(Slider, "Slider") {
    Slider::Describe(t);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value_);
}

float Slider::ClampValue(float v) const {
    // The limits are sorted because std::clamp needs low before high and minValue may be the
    // larger. With a range of 10 to 0, a value of 12 becomes 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::GetNormalizedValue() const {
    // An empty range has no position within it, so the slider shows as empty.
    if (minValue == maxValue) return 0;
    return math::InverseLerp(minValue, maxValue, GetValue());
}

void Slider::SetNormalizedValue(float v) {
    // The limits stay unsorted here, so a range of 10 to 0 runs downwards: 0.25 gives 7.5, or 8
    // with wholeNumbers.
    SetValue(minValue + (maxValue - minValue) * math::Clamp01(v));
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    // Compared after clamping, so dragging past an end, or within one whole step, raises no event.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::Start() {
    // The value from content has not been through Set, so it is clamped here, without an event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Picks up changes to the limits, direction or rects that did not go through Set.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0), hi(1);
        auto* img = fill->GetComponent<Image>();
        // A Filled image is cut by fillAmount, so its rect keeps the full track. Other fills are
        // resized by their anchors: at 0.3 they span 0 to 0.3, or 0.7 to 1 when reversed.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else if (reverse) {
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        // Both anchors are written before a single sync, and only when they differ, since this
        // runs every frame.
        if (fill->anchorMin != lo || fill->anchorMax != hi) {
            fill->anchorMin = lo;
            fill->anchorMax = hi;
            fill->SyncTransform();
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0), hi(1);
        // Equal anchors along the axis make the handle a point there, with its length left to
        // sizeDelta; across the axis it stretches with the track.
        lo[axis] = hi[axis] = reverse ? 1 - n : n;
        if (handle->anchorMin != lo || handle->anchorMax != hi) {
            handle->anchorMin = lo;
            handle->anchorMax = hi;
            handle->SyncTransform();
        }
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* track = nullptr;
    // Fill and handle anchors are fractions of their parent's rect, so that parent is the track to
    // measure against.
    if (handleRect) track = handleRect->ParentRectTransform();
    if (!track && fillRect) track = fillRect->ParentRectTransform();
    if (!track) track = &GetRectTransform();
    const Rect r = track->GetRect();
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    // A track without length would mean dividing by zero; the value stays as it is.
    if (r.Size()[axis] <= 0) return;
    Canvas* canvas = nullptr;
    for (Transform* t = &GetTransform(); t && !canvas; t = t->GetParent())
        canvas = t->GetGameObject().GetComponent<Canvas>();
    const Camera* cam = canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, cam, local)) return;
    // On a track from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed. A
    // pointer beyond an end gives that end.
    float n = math::Clamp01((local[axis] - r.Min()[axis]) / r.Size()[axis]);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base class counts the press first, even when the slider is not interactable, so that its
    // release still matches. The value then jumps to the pressed point without waiting for a drag.
    Selectable::OnPointerDown(e);
    if (!IsActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

}  // namespace engine
