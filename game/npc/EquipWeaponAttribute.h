#pragma once
#include "game/npc/NPCAttribute.h"

// Takes the first usable weapon in hand; an NPC with none stays bare-handed.
class EquipWeaponAttribute : public NPCAttribute {
    GT_TYPE(EquipWeaponAttribute, NPCAttribute)
public:
    void ApplyAttribute(Character& target) override;
};
