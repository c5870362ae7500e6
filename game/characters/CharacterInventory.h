#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/InventorySlot.h"
#include "game/framework/entity/CharacterComponent.h"

class CharacterCombat;

// The weapon slots of a character with the ammunition of each; slot 0 is bare hands. The
// combat component owns the live magazine and writes it back through its events.
class CharacterInventory : public CharacterComponent {
    GT_TYPE(CharacterInventory, CharacterComponent)
public:
    std::vector<InventorySlot> InventorySlots;
    // Weapon id used by AutoEquipWeaponSlot (editor data).
    std::string idweapontest;

    // Weapon id, magazine, reserve of the slot taken in hand.
    engine::Event<const std::string&, int, int> OnWeaponChangeEvt;
    // True for bare hands.
    engine::Event<bool> OnMeleeEvent;
    // Weapon id, reserve + magazine.
    engine::Event<const std::string&, int> OnUpdateAmmoEvt;
    // The reserve of the active slot.
    engine::Event<int> OnUpdateAmmoCallback;
    // Weapon id, total ammunition given with it.
    engine::Event<const std::string&, int> OnUpdateWeaponSlot;

    int ActiveIndex() const { return _activeIndex; }
    bool IsMelee() const { return isMelee_; }
    bool IsHandMelee() const { return isHandMelee_; }
    CharacterCombat* Combat() const { return characterCombat.Get(); }

    // Once: binds the combat component, then bare hands.
    void Initialize();
    // Nothing when the slot is already active.
    void SwitchIndex(int inventoryIndex);
    void ChangeWeapon();
    void EquipWeapon(int slotIndex, const std::string& id, int currentAttack, int totalAttack, bool IsMelee);
    void ForceEquipWeapon(const std::string& id);
    void AutoEquipWeaponSlot();
    void AddAmmo(const std::string& idweapon, int value);
    void AddAmmoByIndex(int index, int value);
    bool CanEquip(const std::string& idweapon, int& index) const;
    bool isEquiped(const std::string& idwp, int& index) const;
    bool IsHavingWeapon(int& index) const;
    bool IsOutOfAmmo() const;
    bool IsThisWeaponOutOfAmmo(int index) const;
    void ResetInventory();
    void ForceResetInventory();

private:
    bool ValidSlot(int index) const { return index >= 0 && index < static_cast<int>(InventorySlots.size()); }
    void OnTotalAttackChanged(int reserve);
    void OnCurrentAttackChanged(int magazine);

    engine::Ref<CharacterCombat> characterCombat;
    bool isMelee_ = false;
    bool isHandMelee_ = false;
    bool _isInitialized = false;
    int _activeIndex = -1;
};
