#pragma once
#include <string>

#include "engine/core/Fields.h"

// One weapon slot of an inventory: a weapon id with its magazine and reserve.
struct InventorySlot {
    GT_RECORD(InventorySlot)
public:
    std::string Id;  // empty: no weapon
    int CurrentAttack = 0;
    int TotalAttack = 0;
    bool IsMelee = false;

    bool IsUnequip() const { return Id.empty(); }
    void Reset() { *this = InventorySlot{}; }
};
