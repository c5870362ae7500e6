/*
 * Keeps the home screen's coin counter equal to the current profile's balance. Initialize sets up
 * the home scene, subscribes to currency updates and pushes the value once. From then on
 * OnUpdateCurrency redraws the counter until OnDestroy unsubscribes.
 */
#include "game/ui/HomeSceneContext.h"

#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(HomeSceneContext, "HomeSceneContext") {
    t.Field("homeScene", &HomeSceneContext::homeScene);
}

namespace {
constexpr const char* kCoinType = "COIN_TYPE";

// Reads 0 when there is no progress manager or the profile has no coin entry.
float Coins() {
    ProgressManager* progress = ProgressManager::Instance();
    const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency(kCoinType) : nullptr;
    return coins ? coins->Ammount : 0.0f;
}
}  // namespace

void HomeSceneContext::Initialize() {
    if (HomeScene* home = homeScene.Get()) home->Initialize();
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Add(this, &HomeSceneContext::UpdateCurrency);
    // Without this first push the counter would stay unset until the next currency change.
    UpdateCurrency();
}

void HomeSceneContext::UpdateCurrency() {
    if (HomeScene* home = homeScene.Get()) home->CoinUI.ShowCount(Coins());
}

void HomeSceneContext::OnDestroy() {
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateCurrency.Remove(this, &HomeSceneContext::UpdateCurrency);
}
