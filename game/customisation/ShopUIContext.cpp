#include "game/customisation/ShopUIContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(ShopUIContext, "ShopUIContext") {
    t.Field("shopClothes", &ShopUIContext::shopClothes)
        .Field("shopVehicle", &ShopUIContext::shopVehicle)
        .Field("shopWeapon", &ShopUIContext::shopWeapon);
}

namespace {
// Shown or hidden without the screen's close event, which is the screen's own close button's.
void Show(PlainShopScreen* screen, bool show) {
    if (screen) screen->GetGameObject().SetActive(show);
}
}  // namespace

void ShopUIContext::Initialize() {
    for (PlainShopScreen* screen : {shopClothes.Get(), shopVehicle.Get(), shopWeapon.Get()})
        if (screen) screen->Initialize();
}

void ShopUIContext::OpenShop(const std::string& idshop) {
    if (idshop == "Clothes")
        Show(shopClothes.Get(), true);
    else if (idshop == "Vehicle")
        Show(shopVehicle.Get(), true);
    else if (idshop == "Weapon")
        Show(shopWeapon.Get(), true);
    else
        GT_CLOG_WARNING("no shop for group '" << idshop << "'");
}

void ShopUIContext::OpenShopVehicle() {
    Show(shopVehicle.Get(), true);
}

void ShopUIContext::CloseShopClothes() {
    Show(shopClothes.Get(), false);
}

void ShopUIContext::CloseShopVehicle() {
    Show(shopVehicle.Get(), false);
}

void ShopUIContext::CloseShopWeapon() {
    Show(shopWeapon.Get(), false);
}

engine::Event<const std::string&>* ShopUIContext::OnCustomizeItemEvt() {
    PlainShopScreen* vehicle = shopVehicle.Get();
    return vehicle ? &vehicle->OnCustomizeItemEvt : nullptr;
}
