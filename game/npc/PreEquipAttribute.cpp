/*
 * Gives a character its starting weapons through its inventory. ApplyAttribute either offers the
 * listed weapons in order or draws some at random, and both ways go through Equip, which asks the
 * inventory before it equips.
 */
#include "game/npc/PreEquipAttribute.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(PreEquipAttribute, "PreEquipAttribute") {
    t.Field("data", &PreEquipAttribute::data)
        .Field("isRandomize", &PreEquipAttribute::isRandomize)
        .Field("numberOfEquips", &PreEquipAttribute::numberOfEquips);
}

void PreEquipAttribute::Equip(CharacterInventory& inventory, const WeaponData& weapon) {
    int slot = 0;
    // A weapon the inventory refuses is skipped silently; in a random draw it has still used up
    // one of numberOfEquips.
    if (inventory.CanEquip(weapon.Id, slot))
        inventory.EquipWeapon(slot, weapon.Id, weapon.MagSize, weapon.TotalAttack, weapon.IsMelee);
}

void PreEquipAttribute::ApplyAttribute(Character& target) {
    CharacterInventory* inventory = target.InventoryController();
    GT_CFAIL_IF(!inventory, "character '" << target.GetGameObject().GetName() << "' has no inventory");
    if (!isRandomize) {
        for (const auto& weapon : data)
            if (weapon) Equip(*inventory, *weapon);
        return;
    }
    // Empty entries are left out before the draw, so they never use up one.
    std::vector<WeaponData*> left;
    left.reserve(data.size());
    for (const auto& weapon : data)
        if (weapon) left.push_back(weapon.get());
    // With three weapons left and numberOfEquips at 2, the first index is 0 to 2 and the second 0
    // to 1. Asking for more than there are stops when the list runs out.
    for (int n = 0; n < numberOfEquips && !left.empty(); ++n) {
        const size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        Equip(*inventory, *left[index]);
        // Taking the entry out keeps it from being drawn twice.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
}
