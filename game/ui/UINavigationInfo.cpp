#include "game/ui/UINavigationInfo.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(UINavigationInfo, "UINavigationInfo") {}

void UINavigationInfo::Open() {
    GetGameObject().SetActive(true);
    UIElement::Open();
}

void UINavigationInfo::Close() {
    GetGameObject().SetActive(false);
    UIElement::Close();
}
