/*
 * Shows a tab's caption and icon from its type data, and switches its marker and tint with the
 * selection.
 */
#include "game/customisation/ShopTabUI.h"

#include "engine/content/ContentDatabase.h"
#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(ShopTabUI, "ShopTabUI") {
    t.Field("tabImage", &ShopTabUI::tabImage)
        .Field("isSelect", &ShopTabUI::isSelect)
        .Field("selectColor", &ShopTabUI::selectColor)
        .Field("unSelectColor", &ShopTabUI::unSelectColor)
        .Field("tabText", &ShopTabUI::tabText);
}

void ShopTabUI::SetIsSelected(bool selected) {
    _isSelected = selected;
    if (engine::GameObject* mark = isSelect.Get()) mark->SetActive(selected);
    if (engine::Image* image = tabImage.Get()) image->SetColor(selected ? selectColor : unSelectColor);
}

void ShopTabUI::Initialize(const TabUIData& data) {
    // ShowUI reads _tabData rather than the argument, so the base call comes first.
    TabUI::Initialize(data);
    ShowUI();
}

void ShopTabUI::ShowUI() {
    if (engine::Text* caption = tabText.Get()) caption->SetText(_tabData.tabName());
    const std::string icon = _tabData.Icon();
    engine::Image* image = tabImage.Get();
    // The caption is already set by now, so a type without an icon still has a readable tab.
    if (!image || icon.empty()) return;
    if (auto sprite = engine::ContentDatabase::Get().LoadAsset<engine::Sprite>(icon)) image->sprite = sprite;
}
