/*
 * Gives the weapon named by DataID to the collecting character and then removes the pickup. Each
 * check that fails returns before Collect, so the pickup stays and can be tried again.
 */
#include "game/world/rewards/WeaponSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(WeaponSpawn, "WeaponSpawn") {
    t.Field("DataID", &WeaponSpawn::DataID);
}

void WeaponSpawn::OnInteract(Interactor* interactor) {
    if (IsCollected()) return;
    Character* character = LocalCollector(interactor);
    if (!character) return;
    CharacterInventory* inventory = character->GetComponent<CharacterInventory>();
    DataManager* data = DataManager::Instance();
    WeaponData* weapon = data ? data->GetWeaponById(DataID) : nullptr;
    if (!weapon) {
        // Stays where it lies; said once, not every physics step the player stands on it.
        if (!warnedUnknown_) GT_CLOG_ERROR("no weapon '" << DataID << "' in the weapon catalogue");
        warnedUnknown_ = true;
        return;
    }
    GT_LOG_INFO("gun drop data.Id = " << weapon->Id);
    // CanEquip picks the slot that EquipWeapon then fills, so the two calls must stay in this
    // order.
    int slot = 0;
    if (!inventory || !inventory->CanEquip(weapon->Id, slot)) return;
    // A negative Value is passed as 0. Collect comes last, once the weapon has been handed over.
    inventory->EquipWeapon(slot, weapon->Id, weapon->MagSize, Value > 0 ? Value : 0, weapon->IsMelee);
    Collect();
}
