/*
 * Registers the controller, inventory and unequip types and implements weapon slot switching.
 * SwitchIndex validates the index, stores it, then announces the weapon and the melee state
 * through events. UnequipWeapon uses the same path at start to select slot 0 on the local
 * character, and does nothing without a registry, character or inventory.
 */
#include "engine/core/Log.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/UnequipWeapon.h"
#include "game/framework/Character.h"
#include "game/framework/EntityManager.h"

GT_DEFINE_TYPE(CharacterController, "CharacterController") {}

GT_DEFINE_TYPE(InventorySlot, "InventorySlot") {
    t.Field("Id", &InventorySlot::Id)
        .Field("CurrentAttack", &InventorySlot::CurrentAttack)
        .Field("TotalAttack", &InventorySlot::TotalAttack)
        .Field("IsMelee", &InventorySlot::IsMelee);
}

GT_DEFINE_TYPE(CharacterInventory, "CharacterInventory") {
    t.Field("InventorySlots", &CharacterInventory::InventorySlots);
}

void CharacterInventory::SwitchIndex(int inventoryIndex) {
    if (inventoryIndex == activeIndex_) return;
    // Checked before the store, so a bad index leaves the current slot selected.
    if (inventoryIndex < 0 || inventoryIndex >= static_cast<int>(InventorySlots.size())) {
        GT_LOG_ERROR("CharacterInventory: no slot " << inventoryIndex << " on '" << GetGameObject().GetName()
                                                    << "'");
        return;
    }
    activeIndex_ = inventoryIndex;
    // A copy, so a listener that changes InventorySlots can't invalidate the slot still read
    // below.
    const InventorySlot slot = InventorySlots[static_cast<size_t>(inventoryIndex)];
    // Raised before the melee flags change, so a listener still sees those of the previous slot.
    OnWeaponChangeEvt.Raise(slot.Id, slot.CurrentAttack, slot.TotalAttack);
    if (slot.IsUnequip()) {
        isMelee_ = true;
        isHandMelee_ = true;
        OnMeleeEvent.Raise(true);
    } else {
        isHandMelee_ = false;
        isMelee_ = slot.IsMelee;
        OnMeleeEvent.Raise(false);
    }
}

GT_DEFINE_TYPE(UnequipWeapon, "UnequipWeapon") {}

void UnequipWeapon::Start() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return;
    if (CharacterInventory* inventory = local->InventoryController()) inventory->SwitchIndex(0);
}
