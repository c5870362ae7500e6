/*
 * Hands a kill drop to the local player on contact and puts the pickup back for reuse. LoadData
 * must fill it before each appearance: it stores the item, swaps in the new callbacks and tells
 * the visual. OnInteract then asks DroppableManager again what kind the id is and pays out ammo, a
 * weapon or coins. It ends by deactivating the object, which is the sign DroppableManager's pool
 * search looks for.
 */
#include "game/world/rewards/DropableInteractiveSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(DropableInteractiveSpawn, "DropableInteractiveSpawn") {
    t.Field("dropID", &DropableInteractiveSpawn::dropID).Field("quantity", &DropableInteractiveSpawn::quantity);
}

void DropableInteractiveSpawn::OnEnable() {
    // Until the registry answers; a pickup put away meanwhile asks again when it comes back.
    if (id == 0) StartRoutine(RequestId());
}

engine::Routine DropableInteractiveSpawn::RequestId() {
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    int newId = 0;
    // A refused request leaves id at 0, so the next OnEnable asks again; once it is set, OnEnable
    // asks no more.
    if (EntityManager::Instance()->RequestID(&GetGameObject(), newId)) id = newId;
}

void DropableInteractiveSpawn::OnDestroy() {
    OnClaimItemEvt.Clear();
    UnablePickUpEvt.Clear();
}

DroppableManager::ItemDrop DropableInteractiveSpawn::KindOf(const std::string& itemId) const {
    DroppableManager* manager = DroppableManager::Instance();
    // With no manager in the scene, ids read as NONE, which OnInteract pays nothing for.
    return manager ? manager->GetItemType(itemId) : DroppableManager::ItemDrop::NONE;
}

void DropableInteractiveSpawn::LoadData(const std::string& dropId, int amount,
                                        std::function<void(const std::string&, int)> OnPickupCallback,
                                        std::function<void(const std::string&)> OnPickUpFailedCallback) {
    // A pooled pickup still carries the callbacks of its last drop; without clearing, one pickup
    // would notify them twice. OnLoadItemEvt is left alone because the visual subscribes to it
    // just once, in Awake.
    OnClaimItemEvt.Clear();
    UnablePickUpEvt.Clear();
    dropID = dropId;
    quantity = amount;
    if (OnPickupCallback) OnClaimItemEvt.Add(std::move(OnPickupCallback));
    if (OnPickUpFailedCallback) UnablePickUpEvt.Add(std::move(OnPickUpFailedCallback));
    OnLoadItemEvt.Raise(KindOf(dropID), dropID, quantity);
}

void DropableInteractiveSpawn::OnInteract(Interactor* interactor) {
    if (!GetGameObject().ActiveInHierarchy()) return;  // taken earlier this step
    Character* character = interactor ? interactor->Entity() : nullptr;
    // Other characters leave the pickup lying: returning here skips the SetActive(false) at the
    // end.
    if (!character || !character->IsLocal) return;
    switch (KindOf(dropID)) {
        case DroppableManager::ItemDrop::WEAPON: {
            GT_LOG_ERROR("goes weapon");
            if (CharacterInventory* inventory = character->GetComponent<CharacterInventory>()) {
                int slot = 0;
                if (inventory->isEquiped(dropID, slot)) {
                    // The weapon is carried already, so the quantity counts as rounds for the slot
                    // isEquiped gave: a drop of 30 shows "+ 30 ammo for" and the id.
                    inventory->AddAmmoByIndex(slot, quantity);
                    UIEvent::OnDropableNotif.Raise("+ " + std::to_string(quantity) + " ammo for " + dropID);
                } else if (inventory->CanEquip(dropID, slot)) {
                    inventory->EquipWeapon(slot, dropID, 0, quantity, false);
                    UIEvent::OnDropableNotif.Raise("+ 1 " + dropID);
                } else {
                    UnablePickUpEvt.Raise("Inventory is full");
                }
            }
            OnClaimItemEvt.Raise(dropID, quantity);
            break;
        }
        case DroppableManager::ItemDrop::MONEY:
            if (ProgressManager* progress = ProgressManager::Instance())
                progress->UpdateCurrency(kCoinCurrency, static_cast<float>(quantity));
            UIEvent::OnDropableNotif.Raise("+ " + std::to_string(quantity) + " COIN");
            OnClaimItemEvt.Raise(dropID, quantity);
            break;
        case DroppableManager::ItemDrop::NONE:
            GT_LOG_ERROR("goes here");
            break;
        case DroppableManager::ItemDrop::BULLETS:
            break;
    }
    GetGameObject().SetActive(false);
}
