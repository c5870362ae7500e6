/*
 * Shows one ammunition row and reports presses on it. Init stores a copy of the row data and the
 * update methods write it to whichever widgets are set.
 */
#include "game/customisation/WeaponGameplayUI.h"

GT_DEFINE_TYPE(WeaponGameplayUI, "WeaponGameplayUI") {
    t.Field("Btn", &WeaponGameplayUI::Btn)
        .Field("ImgItem", &WeaponGameplayUI::ImgItem)
        .Field("TextAmmo", &WeaponGameplayUI::TextAmmo)
        .Field("textPrice", &WeaponGameplayUI::textPrice);
}

void WeaponGameplayUI::Start() {
    Btn.ClickButton([this] {
        // A listener may refill this row through Init while the event is still running; the copy
        // keeps the pressed id unchanged.
        const std::string id = wpdata.id;
        OnClickBtn.Raise(id);
    });
}

void WeaponGameplayUI::Init(const WeaponGameplayData& data) {
    wpdata = data;
    UpdateTextAmmo();
    UpdateImg();
    UpdatePrce();
}

void WeaponGameplayUI::UpdateTextAmmo() {
    if (engine::Text* t = TextAmmo.Get()) t->SetText(std::to_string(wpdata.countammo));
}

void WeaponGameplayUI::UpdateImg() {
    if (engine::Image* image = ImgItem.Get()) image->sprite = wpdata.Img;
}

void WeaponGameplayUI::UpdatePrce() {
    if (engine::Text* t = textPrice.Get()) t->SetText(std::to_string(wpdata.price));
}
