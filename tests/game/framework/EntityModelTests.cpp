/*
 * Checks how a character's control flags, id and death callback behave, driving Character directly
 * and stepping the world where frames matter. The fixture gives its tests a fresh world that
 * already holds an EntityManager, while the last test builds its own world to add the registry
 * late. Ids come from a scripted clock, and an id of 0 means none has been given yet.
 */
#include "FrameworkTestUtil.h"

using engine::World;

namespace {

class EntityModelTest : public ::testing::Test {
protected:
    World world;
    // Built from world, so it must stay declared after it.
    EntityManager* registry = world.CreateObject("Registry")->AddComponent<EntityManager>();
};

TEST_F(EntityModelTest, OnlyTheMoveBitSwitchesMovement) {
    Character* c = MakeCharacter(world, "Walker");
    auto* move = c->GetGameObject().AddComponent<TestMovement>();
    c->_characterController = engine::Ref<CharacterComponent>(move);
    struct Case {
        int flags;
        bool moving;
    };
    // Bit 0 decides the outcome: 29 is 11101 in binary and moves, 28 is 11100 and does not. Each
    // case flips the state the one before it left, and four calls give four switches.
    for (Case k : {Case{0, false}, Case{29, true}, Case{28, false}, Case{1, true}}) {
        c->SetControlComponent(Character::ControlFlag(k.flags));
        EXPECT_EQ(move->isInternalUpdate, k.moving) << "flags " << k.flags;
        EXPECT_EQ(c->ControlComponent(), k.flags);
    }
    EXPECT_EQ(move->switches, 4);
}

TEST_F(EntityModelTest, TemplateFlagsAreNotAppliedAtStart) {
    Character* c = MakeCharacter(world, "Seated");
    auto* move = c->GetGameObject().AddComponent<TestMovement>();
    c->_characterController = engine::Ref<CharacterComponent>(move);
    // Written straight to the field, so SetControlComponent is not called and two frames leave the
    // movement enabled.
    c->_controlFlag = Character::ControlFlag(0);
    world.StepFrames(2);
    EXPECT_TRUE(move->isInternalUpdate);
    EXPECT_EQ(move->switches, 0);
}

TEST_F(EntityModelTest, InitializeTwiceAsksForOneId) {
    // A second request would read the clock again and turn the id into 222.
    ScriptedClock clock({111, 222});
    Character* c = MakeCharacter(world, "Ped");
    c->Initialize();
    c->Initialize();
    EXPECT_EQ(c->id, 111);
    EXPECT_EQ(clock.reads, 1);
}

TEST_F(EntityModelTest, DeathRaisesOneRemovalRequestWithTheId) {
    ScriptedClock clock({4242});
    TestHealth* health = nullptr;
    Character* c = MakeCharacter(world, "Victim", Entity::EntityRole::CIVILIAN, &health);
    c->Initialize();
    c->Initialize();  // must not subscribe the death callback twice
    std::vector<int> requests;
    c->OnRemoveRequestEvt().Add([&](int id) { requests.push_back(id); });
    health->Die();
    EXPECT_EQ(requests, (std::vector<int>{4242}));
}

TEST_F(EntityModelTest, TransferIdIsRefused) {
    ScriptedClock clock({7, 8});
    Character* a = MakeCharacter(world, "A");
    Character* b = MakeCharacter(world, "B");
    a->Initialize();
    EXPECT_FALSE(a->TransferID(b));
    EXPECT_EQ(a->id, 7);
    EXPECT_EQ(b->id, 0);
}

TEST(EntityModelStart, MainCharacterRegistersOnceTheRegistryExists) {
    World world;
    ScriptedClock clock({555});
    Character* player = MakeCharacter(world, "Player");
    player->_registerMainCharacter = true;
    Character* ped = MakeCharacter(world, "Ped");
    world.StepFrames(3);
    EXPECT_EQ(player->id, 0);

    auto* registry = world.CreateObject("Registry")->AddComponent<EntityManager>();
    std::vector<Character*> raised;
    // Subscribed before the next frame, because the player registers during that step.
    registry->OnLocalCharacterEvt.Add([&](Character* c) { raised.push_back(c); });
    world.StepFrames(1);
    EXPECT_EQ(player->id, 555);
    EXPECT_EQ(registry->LocalCharacter(), player);
    EXPECT_EQ(raised, (std::vector<Character*>{player}));
    EXPECT_EQ(ped->id, 0) << "characters without the flag wait for their spawner";
}

}  // namespace
