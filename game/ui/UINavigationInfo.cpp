#include "game/ui/UINavigationInfo.h"

#include "engine/core/GameObject.h"
#include "game/framework/PhoneEvent.h"

GT_DEFINE_TYPE(UINavigationInfo, "UINavigationInfo") {}

void UINavigationInfo::Open() {
    PhoneEvent::OnPhoneClose.Raise();
    GetGameObject().SetActive(true);
    UIElement::Open();
}

void UINavigationInfo::Close() {
    GetGameObject().SetActive(false);
    UIElement::Close();
}
