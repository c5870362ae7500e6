#pragma once
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/customisation/TabUI.h"

// A clothes-shop tab: the type's icon, tinted while selected.
class ShopTabUI : public TabUI {
    GT_TYPE(ShopTabUI, TabUI)
public:
    engine::Ref<engine::Image> tabImage;
    engine::Ref<engine::GameObject> isSelect;
    engine::Color selectColor{1, 1, 1, 1};
    engine::Color unSelectColor{0.6f, 0.6f, 0.6f, 1};
    // The caption (the type's name), for tabs whose type has no icon.
    engine::Ref<engine::Text> tabText;

    void SetIsSelected(bool selected) override;
    void Initialize(const TabUIData& data) override;
    void ShowUI();
};
