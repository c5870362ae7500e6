/*
 * Tests two development helpers for NPCs: one that puts a chosen weapon in an NPC's hands and one
 * that is looked up through a static instance. The fixture turns the DevTools switch on before
 * each test and off after it, since the switch is static state that would otherwise carry over
 * into other tests. The first test follows a weapon from the tool through the NPC's brain into its
 * inventory and combat system.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/dev/DevTools.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/items/WeaponData.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/special/SpawnNPC.h"
#include "game/npc/special/TestNPCAnimation.h"
#include "tests/support/WorldFixture.h"

namespace {

class DevNpcTools : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        DevTools::SetEnabled(true);
    }
    void TearDown() override {
        DevTools::SetEnabled(false);
        WorldFixture::TearDown();
    }
};

TEST_F(DevNpcTools, F2PutsTheWeaponInTheBrainsHandsAndKeepsItRaised) {
    engine::GameObject* npc = engine::Instantiate(engine::TemplateRef{"templates/npc/Pedestrian.json"});
    ASSERT_NE(npc, nullptr);
    auto weapon = engine::LoadAsset<WeaponData>("data/weapons/AssaultRifle.json");
    ASSERT_TRUE(weapon);
    engine::GameObject* host = CreateObject("Tool");
    TestNPCAnimation* tool = nullptr;
    {
        // The brain, weapon and aim target are assigned inside the batch's scope, so the tool has
        // all three before its first frame is stepped.
        engine::CreationBatch batch(World());
        tool = host->AddComponent<TestNPCAnimation>();
        tool->machine = npc->GetComponent<NPCBrainStateMachine>();
        tool->targetWeaponData = weapon;
        tool->AimTarget = &CreateObject("Aim")->GetTransform();
    }
    StepFrames(1);
    NPCBrainStateMachine* brain = tool->machine.Get();
    ASSERT_TRUE(brain && brain->IsInitialized());
    ASSERT_TRUE(tool->EquipTargetWeapon());
    CharacterInventory* inventory = brain->InventorySystem();
    int slot = -1;
    ASSERT_TRUE(inventory->isEquiped(weapon->Id, slot));
    EXPECT_EQ(inventory->ActiveIndex(), slot);
    EXPECT_EQ(inventory->InventorySlots[static_cast<size_t>(slot)].CurrentAttack, weapon->MagSize);
    // A rate up to one below kRaisedForever still passes.
    EXPECT_GE(brain->CombatSystem()->CurrentIdleWeaponRate(), TestNPCAnimation::kRaisedForever - 1);
    // Two seconds of frames give the idle weapon time to drop if anything still lowers it.
    StepSeconds(2);
    EXPECT_FALSE(brain->CombatSystem()->IsIdleWeapon()) << "lowered again";
}

TEST_F(DevNpcTools, WithoutTheDevSwitchTheToolSwitchesItselfOffAndSpawnNPCIsFoundByInstance) {
    // SetUp left the switch on, so it has to go off before the tool is added and gets its first
    // frame.
    DevTools::SetEnabled(false);
    TestNPCAnimation* tool = CreateObject("Tool")->AddComponent<TestNPCAnimation>();
    StepFrames(1);
    EXPECT_FALSE(tool->IsEnabled());
    EXPECT_EQ(SpawnNPC::Instance(), nullptr);
    SpawnNPC* spawn = CreateObject("Spawn")->AddComponent<SpawnNPC>();
    EXPECT_EQ(SpawnNPC::Instance(), spawn);
}

}  // namespace
