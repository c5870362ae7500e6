/*
 * Ties the cell's button to its click event and keeps the bought mark in the shared record, not in
 * the cell.
 */
#include "game/customisation/ItemUIElement.h"

GT_DEFINE_TYPE(ItemUIElement, "ItemUIElement") {
    t.Field("mainBtn", &ItemUIElement::mainBtn);
}

void ItemUIElement::Start() {
    mainBtn.ClickButton([this] { OnItemButtonClicked(); });
}

void ItemUIElement::SetIsBought(bool bought) {
    if (_data) _data->IsBought = bought;
}
