/*
 * Draws one stat as a bar filled in proportion to a maximum, with the value as text.
 */
#include "game/customisation/WeaponStartUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/customisation/BuyButton.h"

GT_DEFINE_TYPE(WeaponStartUI, "WeaponStartUI") {
    t.Field("percent", &WeaponStartUI::percent).Field("startUI", &WeaponStartUI::startUI);
}

void WeaponStartUI::ShowStart(float value, float maximum) {
    if (maximum == 0) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    // Only the fill is limited: 30 against a maximum of 25 gives a full bar, while the text still
    // shows 30.
    if (engine::Image* fill = percent.Get()) fill->fillAmount = std::clamp(value / maximum, 0.0f, 1.0f);
    if (engine::Text* text = startUI.Get()) text->SetText(BuyButton::FloatText(value));
}
