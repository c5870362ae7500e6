/*
 * Lets a developer try a weapon on an NPC. Start initialises the NPC's brain, releasing F2 equips
 * the configured weapon through the brain's inventory, and LateUpdate feeds the aim point to its
 * combat component. All of it goes through machine, so without that ref only errors are logged.
 */
#include "game/npc/special/TestNPCAnimation.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/dev/DevTools.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/NPCBrainStateMachine.h"

GT_DEFINE_TYPE(TestNPCAnimation, "TestNPCAnimation") {
    t.Field("machine", &TestNPCAnimation::machine)
        .Field("targetWeaponData", &TestNPCAnimation::targetWeaponData)
        .Field("AimTarget", &TestNPCAnimation::AimTarget);
}

void TestNPCAnimation::Awake() {
    DevTools::Off(*this);
}

void TestNPCAnimation::Start() {
    if (NPCBrainStateMachine* brain = machine.Get())
        brain->Initialize();
    else
        GT_CLOG_ERROR("no brain (machine) to try weapons on");
}

void TestNPCAnimation::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::F2)) EquipTargetWeapon();
}

bool TestNPCAnimation::EquipTargetWeapon() {
    NPCBrainStateMachine* brain = machine.Get();
    CharacterInventory* inventory = brain ? brain->InventorySystem() : nullptr;
    GT_CFAIL_IF_V(!inventory || !targetWeaponData, false, "no inventory or no weapon data");
    // CanEquip fills in the slot, which both EquipWeapon and SwitchIndex then use.
    int slot = -1;
    GT_CFAIL_IF_V(!inventory->CanEquip(targetWeaponData->Id, slot), false,
                  "weapon '" << targetWeaponData->Id << "' cannot be equipped");
    inventory->EquipWeapon(slot, targetWeaponData->Id, targetWeaponData->MagSize, targetWeaponData->TotalAttack, false);
    // Equipping fills the slot; the switch then selects it.
    inventory->SwitchIndex(slot);
    if (CharacterCombat* combat = brain->CombatSystem()) combat->SetCurrentIdleRate(kRaisedForever);
    return true;
}

void TestNPCAnimation::LateUpdate() {
    NPCBrainStateMachine* brain = machine.Get();
    CharacterCombat* combat = brain ? brain->CombatSystem() : nullptr;
    // Written again every frame so that the aim follows a moving target, whether or not F2 has
    // been used.
    if (combat && AimTarget.Get()) combat->SetAttackEndPoint(AimTarget.Get()->GetPosition());
}
