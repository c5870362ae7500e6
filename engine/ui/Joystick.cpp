/*
 * Turns pointer events into TouchControls input: a Joystick drives two axes and a TouchButton
 * holds a key. The stick follows the pointer that pressed it until that pointer lifts, while the
 * button counts its pointers and acts on the first press and the last release. Both let go when
 * disabled, so no axis or key stays held.
 */
#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchButton.h"

namespace engine {

GT_DEFINE_TYPE(Joystick, "Joystick") {
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
    t.Field("movementRange", &Joystick::movementRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("handle", &Joystick::handle);
}

GT_DEFINE_TYPE(TouchButton, "TouchButton") {
    t.Field("keyName", &TouchButton::keyName);
    t.Field("neutralSprite", &TouchButton::neutralSprite);
    t.Field("pressedSprite", &TouchButton::pressedSprite);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (pointerId_ != kNone) return;  // one finger steers
    pointerId_ = e.pointerId;
    Move(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Move(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNone;
    Send(glm::vec2(0));
}

void Joystick::OnDisable() {
    if (pointerId_ != kNone || value_ != glm::vec2(0)) {
        pointerId_ = kNone;
        Send(glm::vec2(0));
    }
}

void Joystick::Move(glm::vec2 screen) {
    RectTransform& rt = GetRectTransform();
    Canvas* canvas = nullptr;
    // Finds the nearest canvas, starting at this object; its root canvas supplies the camera for
    // the conversion.
    for (Transform* t = &GetTransform(); t && !canvas; t = t->GetParent())
        canvas = t->GetGameObject().GetComponent<Canvas>();
    const Camera* cam = canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, cam, local)) return;
    // The floor avoids dividing by zero when movementRange is 0.
    glm::vec2 v = (local - rt.GetRect().Center()) / std::max(movementRange, 1e-3f);
    const float len = glm::length(v);
    if (len > 1) v /= len;
    // Values past the dead zone are not rescaled. With range 50 and deadZone 0.2, an offset of (5,
    // 0) has length 0.1 and reads 0, (20, 0) reads 0.4, and (60, 80) has length 2 and is clamped
    // to (0.6, 0.8).
    if (len < deadZone) v = glm::vec2(0);
    Send(v);
}

void Joystick::Send(glm::vec2 v) {
    value_ = v;
    if (!horizontalAxis.empty()) TouchControls::SetAxis(horizontalAxis, v.x);
    if (!verticalAxis.empty()) TouchControls::SetAxis(verticalAxis, v.y);
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * movementRange);
}

void TouchButton::OnPointerDown(PointerEventData&) {
    if (pressed_++ == 0) {
        Hold(true);
        ShowState();
    }
}

void TouchButton::OnPointerUp(PointerEventData&) {
    // The check for pressed_ > 0 ignores a release that comes after OnDisable has cleared the
    // count.
    if (pressed_ > 0 && --pressed_ == 0) {
        Hold(false);
        ShowState();
    }
}

void TouchButton::Start() {
    ShowState();
}

void TouchButton::OnDisable() {
    if (pressed_ > 0) {
        // Cleared before ShowState, which picks the sprite by this count.
        pressed_ = 0;
        Hold(false);
        ShowState();
    }
}

void TouchButton::SetNeutralSprite(std::shared_ptr<Sprite> sprite) {
    neutralSprite = std::move(sprite);
    spritesSet_ = true;
    ShowState();
}

// spritesSet_ lets SetNeutralSprite(nullptr) clear the image even though no state sprite is left.
// A missing pressedSprite falls back to the neutral one.
void TouchButton::ShowState() {
    // Without state sprites the image keeps whatever the content gave it.
    if (!neutralSprite && !pressedSprite && !spritesSet_) return;
    Image* image = GetComponent<Image>();
    if (!image) return;
    image->sprite = pressed_ > 0 && pressedSprite ? pressedSprite : neutralSprite;
}

void TouchButton::Hold(bool held) {
    if (held)
        TouchControls::PressKey(keyName);
    else
        TouchControls::ReleaseKey(keyName);
}

}  // namespace engine
