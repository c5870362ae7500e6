#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/CharacterComponent.h"

struct InventorySlot {
    GT_RECORD(InventorySlot)
public:
    std::string Id;  // empty: no weapon
    int CurrentAttack = 0;
    int TotalAttack = 0;
    bool IsMelee = false;

    bool IsUnequip() const { return Id.empty(); }
};

// A character's weapon slots; slot 0 is bare hands. So far only the slot switch.
class CharacterInventory : public CharacterComponent {
    GT_TYPE(CharacterInventory, CharacterComponent)
public:
    std::vector<InventorySlot> InventorySlots;
    // Weapon id, magazine, reserve of the slot taken in hand.
    engine::Event<const std::string&, int, int> OnWeaponChangeEvt;
    engine::Event<bool> OnMeleeEvent;

    int ActiveIndex() const { return activeIndex_; }
    bool IsMelee() const { return isMelee_; }
    bool IsHandMelee() const { return isHandMelee_; }

    // Nothing when the slot is already active.
    void SwitchIndex(int inventoryIndex);

private:
    int activeIndex_ = -1;
    bool isMelee_ = false;
    bool isHandMelee_ = false;
};
