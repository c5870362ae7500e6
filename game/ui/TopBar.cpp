/*
 * Turns presses on the settings and add-coin buttons into events, bound once whether Start or
 * another caller reaches Initialize first.
 */
#include "game/ui/TopBar.h"

GT_DEFINE_TYPE(TopBar, "TopBar") {
    t.Field("BtnSetting", &TopBar::BtnSetting).Field("BtnBack", &TopBar::BtnBack).Field("CoinUI", &TopBar::CoinUI);
}

void TopBar::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    BtnSetting.ClickButton([this] { OnSettingEvt.Raise(); });
    // Read once here, so currency data assigned later does not change the id that is raised.
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
}
