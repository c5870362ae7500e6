/*
 * Switches the inventory to index 0 on any tick that finds a non-melee item in hand; a melee item
 * or a missing inventory leaves everything as it is.
 */
#include "game/npc/brain/HideWeaponAction.h"

#include "game/characters/CharacterInventory.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(HideWeaponAction, "HideWeaponAction") {}

void HideWeaponAction::Execute(IStateMachine& machine, float) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    CharacterInventory* inventory = brain->InventorySystem();
    if (inventory && !inventory->IsMelee()) inventory->SwitchIndex(0);
}

}  // namespace Core::AI::Implementation
