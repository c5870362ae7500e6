/*
 * Connects the main menu's screens: Initialize readies the contexts, then subscribes this
 * component's handlers to the events of home, the shops and car customisation. Those handlers move
 * between screens, start the gameplay scene or credit currency. Each handler fetches its context
 * afresh, and a missing one just skips its part of the step. Home hides when a shop opens and
 * returns when a shop closes, while customisation sits on top of the vehicle shop and returns
 * there.
 */
#include "game/ui/UIMenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/SceneLoader.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(UIMenuManager, "UIMenuManager") {
    t.Field("NameSceneLoad", &UIMenuManager::NameSceneLoad)
        .Field("homeSceneContext", &UIMenuManager::homeSceneContext)
        .Field("settingContext", &UIMenuManager::settingContext)
        .Field("ShopUIContext", &UIMenuManager::ShopUIContext)
        .Field("CarCustomizeContext", &UIMenuManager::CarCustomizeContext);
}

void UIMenuManager::Initialize() {
    // Start calls this as well, so whichever call comes first does the work; a second pass would
    // run every Add below again.
    if (initialized_) return;
    initialized_ = true;
    // The contexts are initialised before their screens are asked for, so whatever they set up is
    // in place when the handlers subscribe.
    if (TableSettingContext* settings = settingContext.Get()) settings->Initialize();
    if (HomeSceneContext* home = homeSceneContext.Get()) home->Initialize();
    IShopUIContext* shops = ShopUIContext.Get();
    ICarCustomizeContext* customize = CarCustomizeContext.Get();
    if (shops) shops->Initialize();
    if (customize) customize->Initialize();

    if (HomeScene* home = homeSceneContext ? homeSceneContext->homeScene.Get() : nullptr) {
        home->OnAddCurrency.Add(this, &UIMenuManager::AddCurrencyEvt);
        home->OnQuickPlayEvt.Add(this, &UIMenuManager::QuickPlayEvt);
        home->OnBtnShopEvt.Add(this, &UIMenuManager::OpenShopEvt);
        home->OnOpenSetting.Add(this, &UIMenuManager::OpenSettingEvt);
    }
    if (shops) {
        if (BaseUIElement* clothes = shops->ClothesScreen()) {
            clothes->OnAddCurrency.Add(this, &UIMenuManager::AddCurrencyEvt);
            clothes->OnCloseEvt.Add(this, &UIMenuManager::CloseShopClothesEvt);
        }
        if (BaseUIElement* vehicle = shops->VehicleScreen()) {
            vehicle->OnAddCurrency.Add(this, &UIMenuManager::AddCurrencyEvt);
            vehicle->OnCloseEvt.Add(this, &UIMenuManager::CloseShopVehicleEvt);
        }
        // The shops hand out a pointer to their customise event, and null means there is nothing
        // to subscribe to.
        if (engine::Event<const std::string&>* customise = shops->OnCustomizeItemEvt())
            customise->Add(this, &UIMenuManager::OpenCarCustomizeEvt);
        if (BaseUIElement* weapon = shops->WeaponScreen()) {
            weapon->OnAddCurrency.Add(this, &UIMenuManager::AddCurrencyEvt);
            weapon->OnCloseEvt.Add(this, &UIMenuManager::CloseShopWeaponEvt);
        }
    }
    if (BaseUIElement* screen = customize ? customize->Screen() : nullptr) {
        screen->OnCloseEvt.Add(this, &UIMenuManager::CloseCarCustomizeEvt);
        screen->OnAddCurrency.Add(this, &UIMenuManager::AddCurrencyEvt);
    }
}

void UIMenuManager::ShowHome(bool show) {
    HomeScene* home = homeSceneContext ? homeSceneContext->homeScene.Get() : nullptr;
    if (home) home->GetGameObject().SetActive(show);
}

void UIMenuManager::QuickPlayEvt() {
    // A second press while the scene loads would queue a second load behind it.
    if (quickPlayStarted_) {
        GT_CLOG_INFO("quick play is already loading '" << NameSceneLoad << "'");
        return;
    }
    SceneLoader* loader = SceneLoader::Instance();
    GT_CFAIL_IF(!loader, "no scene loader; quick play does nothing");
    // Set only once a loader is found, so a press without one can be tried again. Nothing here
    // sets it back, so one component starts at most one load.
    quickPlayStarted_ = true;
    loader->LoadMulipleScene({NameSceneLoad});
}

void UIMenuManager::OpenShopEvt(const std::string& idshop) {
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->OpenShop(idshop);
    ShowHome(false);
}

void UIMenuManager::CloseShopClothesEvt() {
    ShowHome(true);
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->CloseShopClothes();
}

void UIMenuManager::CloseShopVehicleEvt() {
    ShowHome(true);
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->CloseShopVehicle();
}

void UIMenuManager::CloseShopWeaponEvt() {
    ShowHome(true);
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->CloseShopWeapon();
}

// Home stays hidden, as OpenShopEvt left it: customisation replaces the vehicle shop, and
// CloseCarCustomizeEvt goes back to that shop rather than to home.
void UIMenuManager::OpenCarCustomizeEvt(const std::string& id) {
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->CloseShopVehicle();
    if (ICarCustomizeContext* customize = CarCustomizeContext.Get()) customize->OpenCarCustomize(id);
}

void UIMenuManager::CloseCarCustomizeEvt() {
    if (IShopUIContext* shops = ShopUIContext.Get()) shops->OpenShopVehicle();
    if (ICarCustomizeContext* customize = CarCustomizeContext.Get()) customize->CloseCarCustomize();
}

void UIMenuManager::OpenSettingEvt() {
    if (TableSettingContext* settings = settingContext.Get()) settings->OpenSetting();
}

// Home, the shop screens and customisation all share this handler, so each of them passes the same
// 500 for whichever currency id its event carries.
void UIMenuManager::AddCurrencyEvt(const std::string& id) {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCurrency(id, 500);
}
