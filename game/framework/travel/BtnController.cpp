/*
 * Registers the button and label references and sets the label, doing nothing without a text.
 */
#include "game/framework/travel/BtnController.h"


GT_DEFINE_TYPE(BtnController, "BtnController") {
    t.Field("locationUIPools", &BtnController::locationUIPools).Field("name", &BtnController::name);
}

void BtnController::SetName(const std::string& label) {
    if (engine::Text* text = name.Get()) text->SetText(label);
}
