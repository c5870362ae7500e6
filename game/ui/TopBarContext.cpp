/*
 * Shows the profile's coins on the top bar and passes its add button to ProgressManager.
 * AddCurrencyEvt does not touch the bar; the count is redrawn when the manager raises
 * OnUpdateCurrency.
 */
#include "game/ui/TopBarContext.h"

#include "engine/core/Log.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(TopBarContext, "TopBarContext") {
    t.Field("topBar", &TopBarContext::topBar);
}

void TopBarContext::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (TopBar* bar = topBar.Get()) bar->OnAddCurrency.Add(this, &TopBarContext::AddCurrencyEvt);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &TopBarContext::UpdateCurrency);
    // The event only covers later changes, so the first count is shown here.
    UpdateCurrency();
}

void TopBarContext::UpdateCurrency() {
    GT_LOG_INFO("Show money on top bar");
    ProgressManager* progress = ProgressManager::Instance();
    // With no manager or no coin entry in the profile, the bar shows 0.
    const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency("COIN_TYPE") : nullptr;
    if (TopBar* bar = topBar.Get()) bar->CoinUI.ShowCount(coins ? coins->Ammount : 0.0f);
}

void TopBarContext::AddCurrencyEvt(const std::string& id) {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->UpdateCurrency(id, 500);
}

void TopBarContext::OnDestroy() {
    // Keeps the manager from calling a destroyed component.
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &TopBarContext::UpdateCurrency);
}
