#include "game/customisation/CarCustomizeContext.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(CarCustomizeContext, "CarCustomizeContext") {
    t.Field("carCustomize", &CarCustomizeContext::carCustomize);
}

void CarCustomizeContext::Initialize() {
    if (PlainShopScreen* screen = carCustomize.Get()) screen->Initialize();
}

void CarCustomizeContext::OpenCarCustomize(const std::string& id) {
    currentId = id;
    PlainShopScreen* screen = carCustomize.Get();
    if (!screen) return;
    if (engine::Text* t = screen->title.Get()) t->SetText("CUSTOMISE " + id);
    screen->GetGameObject().SetActive(true);
}

void CarCustomizeContext::CloseCarCustomize() {
    if (PlainShopScreen* screen = carCustomize.Get()) screen->GetGameObject().SetActive(false);
}
