/*
 * Supplies only the event half of opening and closing a screen.
 */
#include "game/ui/UIElement.h"

GT_DEFINE_TYPE(UIElement, "UIElement") {}

void UIElement::Open() {
    OnOpenEvt.Raise();
}

void UIElement::Close() {
    OnCloseEvt.Raise();
}
