/*
 * Runs one chest from the walk-in to its removal. OnInteract rolls the offer, stores the ids and
 * quantities in the public reward fields and binds the popup's two buttons; the claim handlers
 * later pay from those same fields. Both claims end in ShowAndFinish, which shows the result and
 * calls Finish once the result view closes. Finish tells the event that the chest is gone and
 * switches the object off. Callbacks that can come late hold a Ref to the chest and do nothing if
 * it no longer resolves.
 */
#include "game/ui/rewards/ChestInteractiveSpawn.h"

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/IAds.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(ChestInteractiveSpawn, "ChestInteractiveSpawn") {
    t.Field("config", &ChestInteractiveSpawn::config).Field("CanvasObject", &ChestInteractiveSpawn::CanvasObject);
}

namespace {

// Empty when there is no shop or the coin currency is unknown; LoadIcon turns that into a null
// sprite without asking the content database.
std::string CoinIcon() {
    ShopItemManager* shop = ShopItemManager::Instance();
    const CurrencyData* coin = shop ? shop->GetCurrency(ChestInteractiveSpawn::kCoinCurrency) : nullptr;
    return coin ? coin->IconRef : std::string();
}

std::string CoinsMessage(int quantity) { return "You received " + std::to_string(quantity) + " coins!"; }

std::shared_ptr<engine::Sprite> LoadIcon(const std::string& address) {
    if (address.empty()) return nullptr;
    return engine::ContentDatabase::Get().LoadAsset<engine::Sprite>(address);
}

}  // namespace

void ChestInteractiveSpawn::OnEnable() {
    // An id of 0 means none was assigned yet. A pooled chest that is enabled again keeps the id it
    // already has.
    if (id == 0) StartRoutine(RequestId());
}

void ChestInteractiveSpawn::OnDisable() {
    // A chest put back in the pool must not hear the claims of the next chest's popup.
    Detach();
}

engine::Routine ChestInteractiveSpawn::RequestId() {
    // The chest may be enabled before the entity manager exists, so the request waits for it.
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    int newId = 0;
    // A failed request leaves id at 0, so the next OnEnable tries again.
    if (EntityManager::Instance()->RequestID(&GetGameObject(), newId)) id = newId;
}

// Prefers the assigned popup and otherwise searches the current world on each call, so the result
// can be null and callers have to check it.
WeaponCrateUI* ChestInteractiveSpawn::Popup() const {
    if (WeaponCrateUI* popup = CanvasObject.Get()) return popup;
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<WeaponCrateUI>(true) : nullptr;
}

void ChestInteractiveSpawn::Detach() {
    if (WeaponCrateUI* popup = Popup()) {
        popup->OnClickInterRewardEvt.RemoveAll(this);
        popup->OnClickRewardAdRewardEvt.RemoveAll(this);
    }
}

void ChestInteractiveSpawn::OnInteract(Interactor* interactor) {
    Character* character = interactor ? interactor->Entity() : nullptr;
    // Other characters walking into the chest must not open a popup on this player's screen.
    if (!character || !character->IsLocal) return;
    const auto* control = character->GetComponent<CharacterControlEntity>();
    if (!control || control->IsControlEntity()) return;
    WeaponCrateUI* popup = Popup();
    GT_CFAIL_IF(!popup, "no weapon crate popup in the scene; the chest stays shut");
    GT_CFAIL_IF(!config, "no ChestRewardConfig; the chest stays shut");

    // Clears the last opening's offer. The loop below skips rewards it cannot show, and a leftover
    // id would let the player claim something that is not on offer this time.
    interRewardId.clear();
    rewardedId.clear();
    interRewardQuantity = 0;
    rewardedQuantity = 0;
    // Drops bindings from an earlier opening before new ones are added below, so one click does
    // not reach this chest twice.
    Detach();

    std::vector<std::string> owned;
    // Without a progress manager the list stays empty and no weapon is ruled out as already owned.
    if (ProgressManager* progress = ProgressManager::Instance()) owned = progress->CurrentProfile().inventories;
    ShopItemManager* shop = ShopItemManager::Instance();
    WeaponCrateUI::VisualRewardData inter, rewarded;
    for (const ChestRewardConfig::RewardData& reward : config->Build(owned)) {
        // Build returns an empty id when no weapon is left to offer. The ad slot then keeps its
        // blank display data and rewardedId stays empty, which makes OnClaimRewardedReward return
        // at once.
        if (reward.Id.empty()) continue;
        WeaponCrateUI::VisualRewardData display;
        if (reward.Id == ChestRewardConfig::kMoneyPack) {
            display = {"Coins", LoadIcon(CoinIcon()), reward.Quantity};
        } else if (const ItemData* item = shop ? shop->GetItem(reward.Id) : nullptr) {
            display = {item->ItemName, LoadIcon(item->IconRef), reward.Quantity};
        } else {
            GT_CLOG_WARNING("reward '" << reward.Id << "' is not in the catalogue; not offered");
            continue;
        }
        // The type alone picks the slot. If two rewards had the same type, the later one would
        // replace the earlier.
        if (reward.Type == ChestRewardConfig::RewardType::REWARDS) {
            rewarded = std::move(display);
            rewardedId = reward.Id;
            rewardedQuantity = reward.Quantity;
        } else {
            inter = std::move(display);
            interRewardId = reward.Id;
            interRewardQuantity = reward.Quantity;
        }
    }
    // Its first initialisation sets the ad row by ad readiness: it must come before the load, or
    // a hidden weapon row shows again on the first opening.
    popup->Init();
    popup->LoadData(inter, rewarded);
    // Bound only now, when the ids and quantities the handlers read are complete.
    popup->OnClickInterRewardEvt.Add(this, &ChestInteractiveSpawn::OnClaimInterReward);
    popup->OnClickRewardAdRewardEvt.Add(this, &ChestInteractiveSpawn::OnClaimRewardedReward);
    popup->Open();
}

// The quantity counts for coins only; any other id is added to the inventory once. Without a
// progress manager nothing is paid.
void ChestInteractiveSpawn::Pay(const std::string& rewardId, int quantity) const {
    ProgressManager* progress = ProgressManager::Instance();
    if (!progress) return;
    if (rewardId == ChestRewardConfig::kMoneyPack)
        progress->UpdateCurrency(kCoinCurrency, static_cast<float>(quantity));
    else
        progress->AddInventory(rewardId);
}

void ChestInteractiveSpawn::OnClaimInterReward() {
    if (interRewardId.empty()) return;
    // The interstitial is a side step: the reward is paid below whether or not an ad was ready.
    if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
    Pay(interRewardId, interRewardQuantity);
    std::vector<ClaimPopupResultUI::ClaimDataMessage> messages;
    std::vector<std::string> received;
    if (interRewardId == ChestRewardConfig::kMoneyPack) {
        messages.push_back({CoinIcon(), CoinsMessage(interRewardQuantity), ""});
    } else {
        ShopItemManager* shop = ShopItemManager::Instance();
        const ItemData* item = shop ? shop->GetItem(interRewardId) : nullptr;
        // Falls back to the raw id as the name when the catalogue lacks the item.
        messages.push_back({item ? item->IconRef : "", "You received " + (item ? item->ItemName : interRewardId) + "!", ""});
        received.push_back(interRewardId);
    }
    ShowAndFinish(std::move(messages), received);
}

void ChestInteractiveSpawn::OnClaimRewardedReward() {
    if (rewardedId.empty()) return;
    IAds* ads = ThirdPartyPlugin::Ads();
    engine::Ref<ChestInteractiveSpawn> self(this);
    // Shared by the ad callback and the path without an ad service. It captures a Ref rather than
    // this, as the chest may be gone by the time the ad ends.
    auto done = [self](bool isClaimed) {
        ChestInteractiveSpawn* chest = self.Get();
        if (!chest) return;
        // A refused ad pays nothing, not even the coins, and still uses up the chest.
        if (!isClaimed) {
            if (WeaponCrateUI* popup = chest->Popup()) popup->Close();
            chest->Finish();
            return;
        }
        chest->Pay(chest->rewardedId, chest->rewardedQuantity);
        // A watched ad pays the coin offer as well, so the player does not have to choose between
        // the two.
        if (!chest->interRewardId.empty()) chest->Pay(chest->interRewardId, chest->interRewardQuantity);
        const bool rewardedCoins = chest->rewardedId == ChestRewardConfig::kMoneyPack;
        const bool interCoins = chest->interRewardId == ChestRewardConfig::kMoneyPack;
        // Adds up the coins of both slots for a single message. A weapon with a 700 coin pack
        // gives 0 + 700 = 700, shown after the weapon's line; two packs of 300 and 700 would show
        // as one line of 1000.
        const int coins = (rewardedCoins ? chest->rewardedQuantity : 0) + (interCoins ? chest->interRewardQuantity : 0);
        std::vector<ClaimPopupResultUI::ClaimDataMessage> messages;
        std::vector<std::string> received;
        if (rewardedCoins) {
            messages.push_back({CoinIcon(), CoinsMessage(coins), ""});
        } else {
            ShopItemManager* shop = ShopItemManager::Instance();
            const ItemData* item = shop ? shop->GetItem(chest->rewardedId) : nullptr;
            messages.push_back({item ? item->IconRef : "", "You received " + (item ? item->ItemName : chest->rewardedId) + "!", ""});
            received.push_back(chest->rewardedId);
            if (coins > 0) messages.push_back({CoinIcon(), CoinsMessage(coins), ""});
        }
        chest->ShowAndFinish(std::move(messages), received);
    };
    // No ad service counts as a refused ad: the popup closes and the chest goes away.
    if (!ads) {
        done(false);
        return;
    }
    ads->ShowRewardedAd(done);
}

void ChestInteractiveSpawn::ShowAndFinish(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages,
                                          const std::vector<std::string>& received) {
    // Raised before any popup work, so listeners hear of the items even when there is no popup to
    // show them. The list is empty for a claim of coins alone.
    GameWorldEvent::OnReceivedItemEvt.Raise(received);
    WeaponCrateUI* popup = Popup();
    if (!popup) {
        Finish();
        return;
    }
    engine::Ref<ChestInteractiveSpawn> self(this);
    popup->ShowResult(std::move(messages), [self](bool open) {
        // The callback also reports the view opening; only its closing ends the chest.
        if (open) return;
        ChestInteractiveSpawn* chest = self.Get();
        if (!chest) return;
        if (WeaponCrateUI* p = chest->Popup()) p->Close();
        chest->Finish();
    });
    // Without its result view the popup closed at once, and nothing will call back.
    if (!popup->GetGameObject().ActiveSelf()) Finish();
}

void ChestInteractiveSpawn::Finish() {
    // Makes a second call harmless: the result callback and the check at the end of ShowAndFinish
    // may both arrive here, but the event must hear of the chest only once.
    if (!GetGameObject().ActiveSelf()) return;
    onDestroyedEvt_.Raise(eventId_);
    GetGameObject().SetActive(false);
}

bool ChestInteractiveSpawn::IsActive() const { return GetGameObject().ActiveInHierarchy(); }

bool ChestInteractiveSpawn::IsOutOfSight(float dist) const {
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    // With no local character there is no distance to measure, so the chest is kept.
    if (!local) return false;
    // An inactive chest counts as out of sight at any distance. With dist 50, a chest 60 away
    // gives true, and so does an inactive one 10 away.
    if (glm::distance(local->GetTransform().GetPosition(), GetTransform().GetPosition()) > dist || !IsActive()) {
        GT_CLOG_ERROR("is Out of sight");
        return true;
    }
    return false;
}

// Switches off first and has no active check, unlike Finish, so the event is told even if the
// chest was already inactive. A Finish called from then on returns early.
void ChestInteractiveSpawn::ForceDestroy() {
    GetGameObject().SetActive(false);
    onDestroyedEvt_.Raise(eventId_);
}
