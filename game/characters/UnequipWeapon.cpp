/*
 * Switches the local character's inventory to slot 0 once, at start, and does nothing if the
 * entity manager, the local character or its inventory is missing.
 */
#include "game/characters/UnequipWeapon.h"

#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(UnequipWeapon, "UnequipWeapon") {}

void UnequipWeapon::Start() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return;
    if (CharacterInventory* inventory = local->InventoryController()) inventory->SwitchIndex(0);
}
