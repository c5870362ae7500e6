#pragma once
#include <memory>
#include <vector>

#include "game/npc/NPCAttribute.h"

class CharacterInventory;
class WeaponData;

// Puts weapons into free slots without taking one in hand: all that fit, or a random draw of
// numberOfEquips that never takes the same weapon twice.
class PreEquipAttribute : public NPCAttribute {
    GT_TYPE(PreEquipAttribute, NPCAttribute)
public:
    std::vector<std::shared_ptr<WeaponData>> data;
    bool isRandomize = false;
    int numberOfEquips = 1;

    void ApplyAttribute(Character& target) override;

private:
    static void Equip(CharacterInventory& inventory, const WeaponData& weapon);
};
