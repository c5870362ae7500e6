/*
 * Ties the phone's ammunition list to the player's inventory and the saved profile. The open event
 * rebuilds the rows from the carried weapons, matched by id against the price list. A press in the
 * list comes back as a weapon id, which is looked up again in the price list, paid for through the
 * progress manager and then announced with OnBuyEmmo. Initialize must run first, because it makes
 * both subscriptions.
 */
#include "game/customisation/WeaponGameplayContext.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(WeaponGameplayContext, "WeaponGameplayContext") {
    t.Field("shopWeaponGamePlay", &WeaponGameplayContext::shopWeaponGamePlay)
        .Field("weaponData", &WeaponGameplayContext::weaponData);
}

namespace {
CharacterInventory* PlayerInventory() {
    EntityManager* registry = EntityManager::Instance();
    Character* player = registry ? registry->LocalCharacter() : nullptr;
    return player ? player->InventoryController() : nullptr;
}
}  // namespace

void WeaponGameplayContext::Initialize() {
    if (initialized_) return;
    // Set before the list is checked, so a call that finds no list is not tried again later.
    initialized_ = true;
    PhoneEvent::OnOpenShopWeapon.Add(this, &WeaponGameplayContext::UpdateDataShop);
    ShopWeaponGamePlay* list = shopWeaponGamePlay.Get();
    GT_CFAIL_IF(!list, "no ammunition list to show");
    list->OnBuyAmmo.Add(this, &WeaponGameplayContext::BuyAmmoEvt);
    list->Initialize();
}

void WeaponGameplayContext::OnDestroy() {
    PhoneEvent::OnOpenShopWeapon.Remove(this, &WeaponGameplayContext::UpdateDataShop);
}

void WeaponGameplayContext::UpdateDataShop() {
    ShopWeaponGamePlay* list = shopWeaponGamePlay.Get();
    if (!list) return;
    std::vector<WeaponGameplayData> rows;
    if (CharacterInventory* inventory = PlayerInventory(); inventory && weaponData) {
        // Slot 0 is the bare hands.
        for (size_t i = 1; i < inventory->InventorySlots.size(); ++i) {
            const InventorySlot& slot = inventory->InventorySlots[i];
            if (slot.Id.empty()) continue;
            const WeaponGameplayData* entry = weaponData->getWeapondata(slot.Id);
            if (!entry) continue;
            // The last field takes the slot's TotalAttack instead of the pack size, so a row must
            // not be used for selling; BuyAmmoEvt goes back to weaponData for that.
            rows.push_back(WeaponGameplayData{entry->id, entry->Img, entry->price, slot.TotalAttack});
        }
    }
    // Without an inventory or a price list the rows are empty, and the list still opens.
    list->UpdateData(rows);
    list->Open();
}

void WeaponGameplayContext::BuyAmmoEvt(const std::string& weaponId) {
    const WeaponGameplayData* entry = weaponData ? weaponData->getWeapondata(weaponId) : nullptr;
    GT_CFAIL_IF(!entry, "no ammunition price for '" << weaponId << "'");
    ProgressManager* progress = ProgressManager::Instance();
    GT_CFAIL_IF(!progress, "no progress manager; no ammunition is sold");
    int carried = 0;
    // Counts reserve and loaded rounds together: 60 in TotalAttack and 12 in CurrentAttack give
    // 72. It stays 0 when no slot holds the weapon.
    if (CharacterInventory* inventory = PlayerInventory())
        for (const InventorySlot& slot : inventory->InventorySlots)
            if (slot.Id == weaponId) carried = slot.TotalAttack + slot.CurrentAttack;
    // Checked against the saved balance, not the shown one.
    if (!progress->PurchaseAmmo(weaponId, static_cast<float>(entry->price), entry->countammo, carried)) {
        UIEvent::OnMessagePopup.Raise("You don't have enough money!");
        return;
    }
    const std::string id = weaponId;
    const int rounds = entry->countammo;
    OnBuyEmmo.Raise(id, rounds);
    // Runs after the event, so the rows pick up what the listeners changed in the inventory.
    UpdateDataShop();
}
