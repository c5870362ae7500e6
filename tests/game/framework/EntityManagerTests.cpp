/*
 * Checks how the registry hands out ids, finds objects and entities by them, delays the removal of
 * dead characters and tells friends from others. ScriptedClock replaces the time source that ids
 * are drawn from, so a test can name the exact id it expects; ids follow the order in which
 * objects register. Initializing a character registers it as an entity, while a plain object
 * passed to RequestID gets an id but no entity. Timed behaviour is reached by stepping the world.
 */
#include "FrameworkTestUtil.h"

using engine::GameObject;
using engine::World;
using Role = Entity::EntityRole;

namespace {

class EntityManagerTest : public ::testing::Test {
protected:
    World world;
    // Members are built in the order they are declared, so world has to stay above this one, which
    // uses it.
    EntityManager* registry = world.CreateObject("Registry")->AddComponent<EntityManager>();

    int Register(GameObject* go) {
        int id = -1;
        EXPECT_TRUE(registry->RequestID(go, id));
        return id;
    }
};

TEST_F(EntityManagerTest, IdsComeFromTheClockModuloABillion) {
    struct Case {
        std::vector<int64_t> clock;
        int id;
        const char* text;
    };
    // The id is the clock value modulo 1,000,000,000: 7,000,000,123 leaves 123. The text is padded
    // with zeros to nine digits.
    const Case cases[] = {
        {{123}, 123, "000000123"},
        {{7'000'000'123}, 123, "000000123"},
        {{999'999'999}, 999'999'999, "999999999"},
        {{2'000'000'000, 9}, 9, "000000009"},  // 0 means "no id": drawn again
    };
    for (const Case& k : cases) {
        // A new registry for each case, because two cases expect the id 123 and in a shared
        // registry the second would find it taken.
        World w;
        auto* reg = w.CreateObject("Registry")->AddComponent<EntityManager>();
        ScriptedClock clock(k.clock);
        int id = 0;
        reg->RequestID(w.CreateObject("x"), id);
        EXPECT_EQ(id, k.id);
        EXPECT_EQ(EntityManager::FormatID(id), k.text);
    }
}

TEST_F(EntityManagerTest, SameMicrosecondDrawsAgainUntilTheClockMoves) {
    ScriptedClock clock({500, 500, 500, 501});
    EXPECT_EQ(Register(world.CreateObject("a")), 500);
    EXPECT_EQ(Register(world.CreateObject("b")), 501);
    // The first object uses one read. The second reads 500 twice, finds it taken both times, and
    // gets 501 on the fourth read.
    EXPECT_EQ(clock.reads, 4);
}

TEST_F(EntityManagerTest, AStuckClockStillYieldsDistinctIds) {
    ScriptedClock clock({77});
    LogCapture log;
    int a = Register(world.CreateObject("a"));
    int b = Register(world.CreateObject("b"));
    EXPECT_EQ(a, 77);
    // The exact fallback id is left open; it only has to be unused and not 0, the value for "no
    // id".
    EXPECT_NE(b, a);
    EXPECT_NE(b, 0);
    EXPECT_TRUE(log.Contains("not advancing"));
}

TEST_F(EntityManagerTest, AnObjectKeepsItsFirstId) {
    ScriptedClock clock({10, 20});
    GameObject* go = world.CreateObject("a");
    EXPECT_EQ(Register(go), 10);
    // The clock has 20 ready, so a second draw for the same object would show.
    EXPECT_EQ(Register(go), 10);
    int back = 0;
    EXPECT_TRUE(registry->TryGetIdByObject(go, back));
    EXPECT_EQ(back, 10);
}

TEST_F(EntityManagerTest, DestroyedObjectLeavesTheObjectMapButNotTheEntityMap) {
    ScriptedClock clock({31, 32});
    Character* c = MakeCharacter(world, "Dead");
    c->Initialize();
    GameObject* other = world.CreateObject("Alive");
    int otherId = Register(other);

    world.Destroy(&c->GetGameObject());
    world.StepFrames(1);

    // The pointers start as a non-null dummy to prove that the lookup itself writes null.
    GameObject* found = reinterpret_cast<GameObject*>(1);
    EXPECT_FALSE(registry->TryGetObjectById(31, found));
    EXPECT_EQ(found, nullptr);
    Entity* entity = reinterpret_cast<Entity*>(1);
    // The entity map still has the id, so the call returns true while the pointer is null. Callers
    // must check the pointer as well as the result.
    EXPECT_TRUE(registry->TryGetEntity(31, entity));
    EXPECT_EQ(entity, nullptr) << "the destroyed component reads null";
    EXPECT_TRUE(registry->TryGetObjectById(otherId, found));
    EXPECT_EQ(found, other);
}

TEST_F(EntityManagerTest, FailedLookupsLeaveDefaults) {
    GameObject* obj = reinterpret_cast<GameObject*>(1);
    Entity* entity = reinterpret_cast<Entity*>(1);
    int id = 5;
    EXPECT_FALSE(registry->TryGetObjectById(404, obj));
    EXPECT_FALSE(registry->TryGetEntity(404, entity));
    EXPECT_FALSE(registry->TryGetIdByObject(world.CreateObject("stranger"), id));
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(registry->IsEntityLocal(404));
}

TEST_F(EntityManagerTest, DeathSwitchesTheObjectOffFourSecondsLaterAndKeepsItsId) {
    ScriptedClock clock({61});
    TestHealth* health = nullptr;
    Character* c = MakeCharacter(world, "Victim", Role::CIVILIAN, &health);
    c->Initialize();
    health->Die();
    // The two steps close in on the four-second delay: still active at 3.9, switched off at 4.1.
    // The object is only deactivated, so its id still finds it.
    world.StepSeconds(3.9f);
    EXPECT_TRUE(c->GetGameObject().ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    GameObject* found = nullptr;
    EXPECT_TRUE(registry->TryGetObjectById(61, found));
    EXPECT_EQ(found, &c->GetGameObject());
}

TEST_F(EntityManagerTest, DestroyedBeforeTheDelayNothingHappens) {
    ScriptedClock clock({62, 63});
    TestHealth* health = nullptr;
    Character* c = MakeCharacter(world, "Victim", Role::CIVILIAN, &health);
    c->Initialize();
    GameObject* bystander = world.CreateObject("Bystander");
    Register(bystander);
    health->Die();
    // The removal is already pending when its object goes. When the delay runs out, it must cope
    // with the missing object and leave the bystander alone.
    world.Destroy(&c->GetGameObject());
    world.StepSeconds(5);
    EXPECT_TRUE(bystander->ActiveSelf());
    GameObject* found = nullptr;
    EXPECT_FALSE(registry->TryGetObjectById(62, found));
}

TEST_F(EntityManagerTest, RemovalRequestForAnUnregisteredIdDoesNothing) {
    registry->OnRemoveRequestEvtCallback(12345);
    world.StepSeconds(5);
    EXPECT_TRUE(registry->GetGameObject().ActiveSelf());
}

TEST_F(EntityManagerTest, FriendsShareARoleAndTheLocalCharacterHasNone) {
    ScriptedClock clock({1, 2, 3, 4, 5, 6});
    Character* player = MakeCharacter(world, "Player", Role::CIVILIAN);
    Character* civ = MakeCharacter(world, "Civ", Role::CIVILIAN);
    Character* cop1 = MakeCharacter(world, "Cop1", Role::POLICE);
    Character* cop2 = MakeCharacter(world, "Cop2", Role::POLICE);
    for (Character* c : {player, civ, cop1, cop2}) c->Initialize();
    // The local character is made known both by its own flag and to the registry.
    player->IsLocal = true;
    registry->SetLocalCharacter(player);
    int prop = Register(world.CreateObject("Crate"));  // registered, but not a character

    struct Case {
        int a, b;
        bool friends;
    };
    // Player and civ share a role, yet are no friends in either order because the player is local.
    // The unknown id 999 and the crate have no role to compare. A character that is not local
    // counts as its own friend.
    const Case cases[] = {
        {cop1->id, cop2->id, true}, {player->id, civ->id, false}, {civ->id, player->id, false},
        {civ->id, cop1->id, false}, {civ->id, 999, false},        {prop, civ->id, false},
        {civ->id, civ->id, true},
    };
    for (const Case& k : cases) EXPECT_EQ(registry->IsAFriend(k.a, k.b), k.friends) << k.a << " vs " << k.b;
    EXPECT_TRUE(registry->IsEntityLocal(player->id));
    EXPECT_FALSE(registry->IsEntityLocal(civ->id));
    EXPECT_EQ(registry->LocalCharacterId(), player->id);
}

TEST_F(EntityManagerTest, EditorCharacterBecomesLocalWithoutTheEvent) {
    Character* c = MakeCharacter(world, "Editor");
    registry->character = c;
    int raised = 0;
    registry->OnLocalCharacterEvt.Add([&](Character*) { ++raised; });
    // The overload without an argument takes the character field and, as the count of 0 shows,
    // does not raise the event.
    registry->SetLocalCharacter();
    EXPECT_EQ(registry->LocalCharacter(), c);
    EXPECT_EQ(raised, 0);
}

TEST_F(EntityManagerTest, InstanceIsFoundAgainAfterTheRegistryIsDestroyed) {
    EXPECT_EQ(EntityManager::Instance(), registry);
    world.Destroy(&registry->GetGameObject());
    world.StepFrames(1);
    // With no registry left Instance gives null, and that result must not stick: one added later
    // has to be found.
    EXPECT_EQ(EntityManager::Instance(), nullptr);
    auto* second = world.CreateObject("Registry2")->AddComponent<EntityManager>();
    EXPECT_EQ(EntityManager::Instance(), second);
}

}  // namespace
