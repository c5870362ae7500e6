/*
 * Passes pointer enter and exit to the engine button first, then records them in isPointerInside_.
 */
#include "game/ui/CustomButton.h"

GT_DEFINE_TYPE(CustomButton, "CustomButton") {}

void CustomButton::OnPointerEnter(engine::PointerEventData& e) {
    Button::OnPointerEnter(e);
    isPointerInside_ = true;
}

void CustomButton::OnPointerExit(engine::PointerEventData& e) {
    Button::OnPointerExit(e);
    isPointerInside_ = false;
}
