#pragma once
#include "engine/core/Component.h"
#include "game/ui/UIElement.h"

// The navigation panel opened from the phone.
class UINavigationInfo : public UIElement {
    GT_TYPE(UINavigationInfo, UIElement)
public:
    void Init() override {}
    void Open() override;
    void Close() override;
};
