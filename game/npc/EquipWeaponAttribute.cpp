/*
 * Switches a character to the weapon index left by the inventory's IsHavingWeapon check, changing
 * nothing when that check fails; a missing inventory is reported as a failure.
 */
#include "game/npc/EquipWeaponAttribute.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"

GT_DEFINE_TYPE(EquipWeaponAttribute, "EquipWeaponAttribute") {}

void EquipWeaponAttribute::ApplyAttribute(Character& target) {
    CharacterInventory* inventory = target.InventoryController();
    GT_CFAIL_IF(!inventory, "character '" << target.GetGameObject().GetName() << "' has no inventory");
    int index = 0;
    if (inventory->IsHavingWeapon(index)) inventory->SwitchIndex(index);
}
