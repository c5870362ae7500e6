/*
 * Wires the screen's buttons and keeps its coin count in step with the profile. Initialize
 * connects everything, including the subscription to the progress manager that OnDestroy takes
 * back. Customise and add only raise events, leaving the work to their listeners.
 */
#include "game/customisation/PlainShopScreen.h"

#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(PlainShopScreen, "PlainShopScreen") {
    t.Field("title", &PlainShopScreen::title)
        .Field("BtnClose", &PlainShopScreen::BtnClose)
        .Field("BtnCustomize", &PlainShopScreen::BtnCustomize)
        .Field("CoinUI", &PlainShopScreen::CoinUI)
        .Field("customizeItemId", &PlainShopScreen::customizeItemId);
}

void PlainShopScreen::Initialize() {
    if (initialized_) return;
    // Keeps a repeated call from subscribing to the progress manager twice.
    initialized_ = true;
    BtnClose.ClickButton([this] { Close(); });
    BtnCustomize.ClickButton([this] { OnCustomizeItemEvt.Raise(customizeItemId); });
    // Captured by value, so the add button holds on to this currency record even if CoinUI is
    // given another later.
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &PlainShopScreen::UpdateCurrency);
    // Draws the count at once instead of waiting for the next currency event.
    UpdateCurrency();
}

void PlainShopScreen::UpdateCurrency() {
    ProgressManager* progress = ProgressManager::Instance();
    const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency("COIN_TYPE") : nullptr;
    // Without a manager or a coin entry in the profile the count shows 0.
    CoinUI.ShowCount(coins ? coins->Ammount : 0.0f);
}

void PlainShopScreen::OnDestroy() {
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &PlainShopScreen::UpdateCurrency);
}
