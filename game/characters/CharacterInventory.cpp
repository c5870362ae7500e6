/*
 * Keeps a character's weapon slots and the active index, and announces changes through events.
 * Weapon searches start at slot 1, while slot 0 is where initialization, resets and the end of the
 * weapon cycle lead. Each slot splits its ammunition into CurrentAttack, the magazine, and
 * TotalAttack, the reserve; the combat component reports changes to both, and they are written to
 * the active slot. Drawing goes through SwitchIndex, which raises the change event before it
 * updates the melee flags.
 */
#include "game/characters/CharacterInventory.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/CharacterCombat.h"
#include "game/framework/items/DataManager.h"

GT_DEFINE_TYPE(InventorySlot, "InventorySlot") {
    t.Field("Id", &InventorySlot::Id)
        .Field("CurrentAttack", &InventorySlot::CurrentAttack)
        .Field("TotalAttack", &InventorySlot::TotalAttack)
        .Field("IsMelee", &InventorySlot::IsMelee);
}

GT_DEFINE_TYPE(CharacterInventory, "CharacterInventory") {
    t.Field("InventorySlots", &CharacterInventory::InventorySlots)
        .Field("idweapontest", &CharacterInventory::idweapontest);
}

void CharacterInventory::Initialize() {
    // A repeated call returns here, so the combat handlers are not added twice and the drawn
    // weapon stays as it is.
    if (_isInitialized) return;
    _isInitialized = true;
    _activeIndex = -1;
    characterCombat = GetComponent<CharacterCombat>();
    if (CharacterCombat* combat = characterCombat.Get()) {
        combat->UpdateTotalAttackEvent.Add(this, &CharacterInventory::OnTotalAttackChanged);
        combat->UpdateCurrentAttackEvent.Add(this, &CharacterInventory::OnCurrentAttackChanged);
    }
    SwitchIndex(0);
}

// The report names no slot, so it is taken to concern the active one. Listeners get reserve plus
// magazine: a reserve of 60 with 30 loaded raises 90.
void CharacterInventory::OnTotalAttackChanged(int reserve) {
    if (!ValidSlot(_activeIndex)) return;
    InventorySlot& slot = InventorySlots[static_cast<size_t>(_activeIndex)];
    slot.TotalAttack = reserve;
    OnUpdateAmmoEvt.Raise(slot.Id, slot.TotalAttack + slot.CurrentAttack);
}

void CharacterInventory::OnCurrentAttackChanged(int magazine) {
    if (ValidSlot(_activeIndex)) InventorySlots[static_cast<size_t>(_activeIndex)].CurrentAttack = magazine;
}

// Does nothing for the slot already active, so a weapon newly put into that slot is announced only
// after a switch away and back.
void CharacterInventory::SwitchIndex(int inventoryIndex) {
    if (inventoryIndex == _activeIndex) return;
    if (!ValidSlot(inventoryIndex)) {
        GT_LOG_ERROR("CharacterInventory: no slot " << inventoryIndex << " on '" << GetGameObject().GetName()
                                                    << "'");
        return;
    }
    // Set before the event, so ammunition reports that arrive while it runs are stored in the new
    // slot and not in the one being left.
    _activeIndex = inventoryIndex;
    // A copy: the combat component writes back into the slot while the event runs.
    const InventorySlot slot = InventorySlots[static_cast<size_t>(inventoryIndex)];
    OnWeaponChangeEvt.Raise(slot.Id, slot.CurrentAttack, slot.TotalAttack);
    if (slot.IsUnequip()) {
        CharacterCombat* combat = characterCombat.Get();
        // Initialize looks only on this object; this also finds a combat component on a parent.
        if (!combat) combat = GetGameObject().GetComponentInParent<CharacterCombat>(true);
        if (combat) combat->ForceIdleWeapon();
        isMelee_ = true;
        isHandMelee_ = true;
        OnMeleeEvent.Raise(true);
    } else {
        // OnMeleeEvent tells an empty slot from a held weapon, so a melee weapon raises false as
        // well; only isMelee_ records its kind.
        isHandMelee_ = false;
        isMelee_ = slot.IsMelee;
        OnMeleeEvent.Raise(false);
    }
}

// Steps one slot on and returns to 0 past the end or when the next slot is empty. With three
// slots, 2 leads to 3 and so to 0, and 1 leads to 0 if slot 2 is empty.
void CharacterInventory::ChangeWeapon() {
    int next = _activeIndex + 1;
    if (next >= static_cast<int>(InventorySlots.size())) next = 0;
    if (ValidSlot(next) && InventorySlots[static_cast<size_t>(next)].IsUnequip()) next = 0;
    SwitchIndex(next);
}

// Here totalAttack counts all shots, magazine included: 30 and 90 give 30 loaded and 60 in
// reserve, while 30 and 20 give 20 loaded and 0 in reserve. An id already held in slot 1 or above
// gets totalAttack added to its reserve, and slotIndex is ignored. The slot is filled but not
// drawn; callers switch to it themselves.
void CharacterInventory::EquipWeapon(int slotIndex, const std::string& id, int currentAttack, int totalAttack,
                                     bool melee) {
    int held = 0;
    if (isEquiped(id, held)) {
        AddAmmoByIndex(held, totalAttack);
        return;
    }
    if (!ValidSlot(slotIndex)) {
        GT_LOG_ERROR("CharacterInventory: cannot equip '" << id << "' in slot " << slotIndex << " of '"
                                                          << GetGameObject().GetName() << "'");
        return;
    }
    InventorySlot& slot = InventorySlots[static_cast<size_t>(slotIndex)];
    slot.Id = id;
    slot.CurrentAttack = std::min(currentAttack, totalAttack);
    slot.TotalAttack = std::max(totalAttack - currentAttack, 0);
    slot.IsMelee = melee;
    OnUpdateWeaponSlot.Raise(id, totalAttack);
}

void CharacterInventory::ForceEquipWeapon(const std::string& id) {
    EquipWeapon(1, id, 0, 100, false);
    // Leaving for slot 0 first keeps the next call from returning early when slot 1 was already
    // active.
    SwitchIndex(0);
    SwitchIndex(1);
}

void CharacterInventory::AutoEquipWeaponSlot() {
    int index = 0;
    if (!CanEquip(idweapontest, index)) return;
    DataManager* data = DataManager::Instance();
    WeaponData* weapon = data ? data->GetWeaponById(idweapontest) : nullptr;
    if (!weapon) {
        GT_LOG_ERROR("CharacterInventory: no weapon data for '" << idweapontest << "'");
        return;
    }
    EquipWeapon(index, idweapontest, weapon->MagSize, weapon->TotalAttack, false);
    SwitchIndex(index);
}

void CharacterInventory::AddAmmo(const std::string& idweapon, int value) {
    int index = 0;
    if (isEquiped(idweapon, index)) AddAmmoByIndex(index, value);
}

void CharacterInventory::AddAmmoByIndex(int index, int value) {
    if (!ValidSlot(index)) return;
    InventorySlot& slot = InventorySlots[static_cast<size_t>(index)];
    // Melee slots take no ammunition, and neither event is raised for them.
    if (slot.IsMelee) return;
    slot.TotalAttack += value;
    OnUpdateAmmoEvt.Raise(slot.Id, slot.TotalAttack + slot.CurrentAttack);
    // This event carries the reserve alone, unlike the one above: adding 10 to a reserve of 60
    // with 30 loaded raises 100 there and 70 here.
    if (index == _activeIndex) OnUpdateAmmoCallback.Raise(slot.TotalAttack);
}

// Takes the first slot from 1 up that is empty or already holds the id. On failure index is 0, so
// callers must check the result before using it.
bool CharacterInventory::CanEquip(const std::string& idweapon, int& index) const {
    for (size_t i = 1; i < InventorySlots.size(); ++i) {
        if (InventorySlots[i].IsUnequip() || InventorySlots[i].Id == idweapon) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = 0;
    return false;
}

bool CharacterInventory::isEquiped(const std::string& idwp, int& index) const {
    for (size_t i = 1; i < InventorySlots.size(); ++i) {
        if (InventorySlots[i].Id == idwp) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = 0;
    return false;
}

// A melee weapon qualifies without ammunition; another weapon needs shots in reserve, as the
// magazine is not counted.
bool CharacterInventory::IsHavingWeapon(int& index) const {
    for (size_t i = 1; i < InventorySlots.size(); ++i) {
        const InventorySlot& s = InventorySlots[i];
        if (!s.IsUnequip() && (s.TotalAttack > 0 || s.IsMelee)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = 0;
    return false;
}

// Looks at reserves only and skips melee slots, so the result is also true when slots 1 and up
// hold nothing but melee weapons.
bool CharacterInventory::IsOutOfAmmo() const {
    for (size_t i = 1; i < InventorySlots.size(); ++i)
        if (!InventorySlots[i].IsMelee && InventorySlots[i].TotalAttack > 0) return false;
    return true;
}

bool CharacterInventory::IsThisWeaponOutOfAmmo(int index) const {
    // An invalid index counts as out of ammunition, whereas a melee weapon in a valid slot does
    // not.
    if (!ValidSlot(index)) return true;
    const InventorySlot& s = InventorySlots[static_cast<size_t>(index)];
    return !s.IsMelee && s.TotalAttack <= 0;
}

void CharacterInventory::ResetInventory() {
    for (InventorySlot& s : InventorySlots) s.Reset();
    // With 0 still active, SwitchIndex(0) would return early and listeners would not learn that
    // the slots were reset; -1 makes it run in full.
    _activeIndex = -1;
    SwitchIndex(0);
}

// Unlike ResetInventory, this keeps the contents of the slots and only draws slot 0 again, raising
// its events.
void CharacterInventory::ForceResetInventory() {
    _activeIndex = -1;
    SwitchIndex(0);
}
