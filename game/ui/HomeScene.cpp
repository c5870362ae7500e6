/*
 * Turns presses on the home screen into events: a shop button raises its group's ID, the add
 * button raises a currency id, and the other two raise events without data. Initialize wires all
 * of them once and copies the data pointers at that moment, so the fields must be filled before it
 * runs.
 */
#include "game/ui/HomeScene.h"

#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(HomeScene::ButtonShop, "HomeScene.ButtonShop") {
    t.Field("groupData", &HomeScene::ButtonShop::groupData);
}

GT_DEFINE_TYPE(HomeScene, "HomeScene") {
    t.Field("BtnShops", &HomeScene::BtnShops)
        .Field("BtnQuickPlay", &HomeScene::BtnQuickPlay)
        .Field("BtnSetting", &HomeScene::BtnSetting)
        .Field("CoinUI", &HomeScene::CoinUI);
}


void HomeScene::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    for (const ButtonShop& shop : BtnShops) {
        // The lambda holds its own shared_ptr, so changing groupData later does not alter what
        // this button raises.
        std::shared_ptr<GroupData> group = shop.groupData;
        shop.ClickButton([this, group] {
            if (group) OnBtnShopEvt.Raise(group->ID);
        });
    }
    BtnQuickPlay.ClickButton([this] { OnQuickPlayEvt.Raise(); });
    BtnSetting.ClickButton([this] { OnOpenSetting.Raise(); });
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    // Without currency data the event still fires, with an empty id.
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
}
