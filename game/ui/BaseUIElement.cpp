/*
 * Switches the object's active state first and raises the matching event second, so listeners run
 * after the switch.
 */
#include "game/ui/BaseUIElement.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(BaseUIElement, "BaseUIElement") {}

void BaseUIElement::Open() {
    GetGameObject().SetActive(true);
    OnOpenEvt.Raise();
}

void BaseUIElement::Close() {
    GetGameObject().SetActive(false);
    OnCloseEvt.Raise();
}
