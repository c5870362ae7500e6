/*
 * Holds the references and handlers through which one component steers the main menu. The
 * references may be empty, and the handlers take the ids that the screens' events carry. Two
 * private flags limit the subscriptions and the quick play load to once per component.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/ui/HomeSceneContext.h"
#include "game/ui/ICarCustomizeContext.h"
#include "game/ui/IShopUIContext.h"
#include "game/ui/TableSettingContext.h"

// The main menu's controller: home, the shops and car customisation, settings over them, and
// quick play into the gameplay scene.
class UIMenuManager : public engine::Component {
    GT_TYPE(UIMenuManager, engine::Component)
public:
    std::string NameSceneLoad;
    engine::Ref<HomeSceneContext> homeSceneContext;
    engine::Ref<TableSettingContext> settingContext;
    engine::Ref<IShopUIContext> ShopUIContext;
    engine::Ref<ICarCustomizeContext> CarCustomizeContext;

    // May be called ahead of Start, which then finds the work done.
    void Initialize();
    void QuickPlayEvt();
    void OpenShopEvt(const std::string& idshop);
    void CloseShopClothesEvt();
    void CloseShopVehicleEvt();
    void CloseShopWeaponEvt();
    void OpenCarCustomizeEvt(const std::string& id);
    void CloseCarCustomizeEvt();
    void OpenSettingEvt();
    void AddCurrencyEvt(const std::string& id);

protected:
    void Start() override { Initialize(); }

private:
    void ShowHome(bool show);

    bool initialized_ = false;
    // True from the moment quick play hands its scene to the loader.
    bool quickPlayStarted_ = false;
};
