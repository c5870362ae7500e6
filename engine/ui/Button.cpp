/*
 * Turns a left click, or a direct Press call, into onClick while the button is active and
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

GT_DEFINE_TYPE(Button, "Button") {}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
