/*
 * Switches the row's object on, so a hidden row appears with the call, and then writes whichever
 * of its two texts are set.
 */
#include "game/customisation/PriceSectionUI.h"

#include <string>

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(PriceSectionUI, "PriceSectionUI") {
    t.Field("passenger", &PriceSectionUI::passenger).Field("textCoin", &PriceSectionUI::textCoin);
}

void PriceSectionUI::ShowCoin(int number, int count) {
    GetGameObject().SetActive(true);
    if (engine::Text* coin = textCoin.Get()) coin->SetText(std::to_string(count));
    if (engine::Text* label = passenger.Get()) label->SetText("Passenger " + std::to_string(number));
}
