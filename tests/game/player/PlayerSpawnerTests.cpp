/*
 * Covers how the player gets into the city and back into it after dying. Loading the City scene
 * makes PlayerSpawner pick a listed point, create the character, register it and connect input,
 * inventory and health; a death then costs money and leads to a new character. PlayerCity prepares
 * physics, catalogues, progress and config but leaves the loading to LoadCity, so a test can first
 * store a save point or change the penalty. The remaining tests check the point search, the save
 * point's JSON and the frame trace.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/JsonRecord.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameConfig.h"
#include "game/framework/profile/SavePointPlayer.h"
#include "game/framework/UIEvent.h"
#include "game/player/BoundaryController.h"
#include "game/player/FrameTrace.h"
#include "game/player/PlayerSpawner.h"
#include "game/world/AudioListenerFollow.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

using engine::Ref;
using engine::Transform;

// Compares the distance to each point and replaces the best one only when a later point is
// strictly nearer. From (4, 0, 1), the point at x = 10 is about 6.1 away and the one at x = -10
// about 14, so the former wins; from the origin both are 10 away and the first stays.
TEST(PlayerSpawnerPoints, FindNearPointTakesTheNearestAndTheEarlierOnATie) {
    engine::World world;
    std::vector<Ref<Transform>> points;
    for (glm::vec3 p : {glm::vec3(-10, 0, 0), glm::vec3(10, 0, 0), glm::vec3(0, 0, 30)}) {
        engine::GameObject* go = world.CreateObject("Point");
        go->GetTransform().SetPosition(p);
        points.emplace_back(&go->GetTransform());
    }
    struct Case {
        glm::vec3 from, expected;
    } cases[] = {
        {{-3, 0, 0}, {-10, 0, 0}},
        {{4, 0, 1}, {10, 0, 0}},
        {{0, 0, 0}, {-10, 0, 0}},  // equal distance: the one listed first
        {{0, 5, 25}, {0, 0, 30}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerSpawner::FindNearPoint(c.from, points), c.expected);

    // With no points the position asked for comes back unchanged.
    EXPECT_EQ(PlayerSpawner::FindNearPoint({1, 2, 3}, {}), glm::vec3(1, 2, 3));
    // Destroyed at once, as no frame is stepped here. The list still holds the reference, and the
    // search must pass over it: from x = -3 the point at 10 is now the nearest.
    engine::World::DestroyImmediate(&points[0]->GetGameObject());
    EXPECT_EQ(PlayerSpawner::FindNearPoint({-3, 0, 0}, points), glm::vec3(10, 0, 0));
}

TEST(PlayerSpawnerPoints, SavePointJsonHasThePointSpawnObject) {
    // These values are exact in binary, so they can be compared for equality after the trip
    // through text.
    const std::string text = engine::ToJson(SavePointPlayer(12.5f, 0.0f, -40.25f));
    engine::Value v;
    std::string error;
    ASSERT_TRUE(engine::Value::Parse(text, v, error)) << error;
    // The member counts matter as much as the values: an extra field would change the stored
    // format.
    ASSERT_EQ(v.Members().size(), 1u);
    const engine::Value* p = v.Find("PointSpawn");
    ASSERT_TRUE(p && p->IsObject());
    ASSERT_EQ(p->Members().size(), 3u);
    EXPECT_EQ(p->Find("x")->AsDouble(), 12.5);
    EXPECT_EQ(p->Find("y")->AsDouble(), 0.0);
    EXPECT_EQ(p->Find("z")->AsDouble(), -40.25);

    SavePointPlayer back;
    ASSERT_TRUE(engine::FromJson(R"({"PointSpawn":{"x":1,"y":2,"z":3}})", back));
    EXPECT_EQ(back.PointSpawn, glm::vec3(1, 2, 3));
}

// The gameplay scene placeholder with the boot scene's progress manager and configuration.
class PlayerCity : public SavedStateTest {
protected:
    // Sets up what has to exist before the scene is loaded. The config comes last, with its
    // penalty filled in before Initialize.
    void SetUp() override {
        SavedStateTest::SetUp();
        engine::PhysicsWorld::Install(World());
        AddCatalogues();
        progress = AddProgressManager();
        // Keeps the managers object alive through the scene load in LoadCity.
        engine::World::DontDestroyOnLoad(managers);
        config = std::make_shared<GameConfig>();
        // The price of a death; the tests below work with 500 coins, so one death leaves 200 and a
        // second takes the rest.
        config->ReduceMoney.CurrencyReduce = {"COIN_TYPE", 300};
        config->Initialize();
    }
    void TearDown() override {
        // The config instance is shared by the whole process, so it is cleared before the next
        // test sets up its own.
        GameConfig::SetInstance(nullptr);
        SavedStateTest::TearDown();
    }
    // Call it after preferences and config are set, since the spawn during loading reads them.
    void LoadCity() {
        ASSERT_TRUE(World().Scenes().LoadScene("City"));
        spawner = PlayerSpawner::Instance();
        ASSERT_NE(spawner, nullptr);
    }
    // Null when there is no entity manager, or no local character in it.
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    // Of the city's sixteen listed spawn points, the one nearest to both (14, 0, 3) and the
    // default spawn point (9, 0.15, 25).
    static constexpr glm::vec3 kNearestToTheMiddle{-83, 0.15f, 117};

    ProgressManager* progress = nullptr;
    std::shared_ptr<GameConfig> config;
    PlayerSpawner* spawner = nullptr;
};

TEST_F(PlayerCity, SpawnsAtTheListedPointNearestTheStoredSavePointAndWiresThePlayer) {
    // The stored point is not used as it stands: the player is put on the listed point nearest to
    // it.
    engine::Prefs::SetString("SAVE_POINT_PLAYER", R"({"PointSpawn":{"x":14,"y":0,"z":3}})");
    LoadCity();
    engine::GameObject* player = spawner->_player();
    ASSERT_NE(player, nullptr);
    const glm::vec3 expected = kNearestToTheMiddle;
    EXPECT_EQ(player->GetTransform().GetPosition(), expected);
    // The save point in memory follows the snap and no longer holds (14, 0, 3).
    EXPECT_EQ(spawner->savePointPlayer.PointSpawn, expected);

    Character* character = player->GetComponent<Character>();
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character->id, 0);
    EXPECT_EQ(Local(), character);
    EXPECT_TRUE(character->IsLocal);
    EXPECT_EQ(spawner->playerCharacterController->GetCharacter(), character);
    // A first run: the start weapon goes in through the inventory, so the profile records it.
    EXPECT_EQ(character->InventoryController()->InventorySlots[1].Id, "ASSAULT_RIFLE");
    // Inventory slot 1 matches entry 0 of WeaponEquips: the saved list starts one lower than the
    // slots.
    EXPECT_EQ(spawner->weaponInventory.WeaponEquips.front(), "ASSAULT_RIFLE");
    EXPECT_EQ(spawner->weaponInventory.GetAmmo("ASSAULT_RIFLE"), 120);
    EXPECT_TRUE(spawner->saveflag);
    InputManager* input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    // Input is handed to the character over the next frames, not within the load.
    StepFrames(2);
    ASSERT_NE(input->CurrentInput(), nullptr);
    EXPECT_EQ(input->CurrentInput()->EntityType(), EntityInput::CHARACTER);
    ASSERT_NE(AudioListenerFollow::Instance(), nullptr);
    EXPECT_EQ(AudioListenerFollow::Instance()->follow.Get(), &player->GetTransform());

    // Quitting stores where the player stands now, not the snapped point.
    player->GetTransform().SetPosition({7, 0.05f, 8});
    World().NotifyQuit();
    SavePointPlayer stored;
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("SAVE_POINT_PLAYER"), stored));
    EXPECT_EQ(stored.PointSpawn, glm::vec3(7, 0.05f, 8));
}

// A save point that can't be parsed is logged, and the default point takes its place. That point
// goes through the same search, so the player does not stand on (9, 0.15, 25) but on the listed
// point nearest to it.
TEST_F(PlayerCity, AnUnreadableSavePointFallsBackOnTheDefaultPoint) {
    engine::Prefs::SetString("SAVE_POINT_PLAYER", "{not json");
    LoadCity();
    ASSERT_TRUE(spawner->defaultSpawnPoint);
    EXPECT_EQ(spawner->defaultSpawnPoint->GetPosition(), glm::vec3(9, 0.15f, 25));
    EXPECT_EQ(spawner->_player()->GetTransform().GetPosition(), kNearestToTheMiddle);
    EXPECT_TRUE(Logged("cannot be read"));
}

TEST_F(PlayerCity, OnSpawnPlayerComesBeforeTheWiring) {
    LoadCity();
    std::vector<std::string> tape;
    // Added after the load, so the tape holds only the spawn made by hand below.
    spawner->OnSpawnPlayer.Add([&] {
        engine::GameObject* p = spawner->_player();
        Character* c = p ? p->GetComponent<Character>() : nullptr;
        tape.push_back(std::string("spawn registered=") + (c && c->id != 0 ? "1" : "0") + " active=" +
                       (p && p->ActiveSelf() ? "1" : "0") + " local=" + (Local() == c ? "1" : "0"));
    });
    spawner->SpawnCharacterPlayer(0, 0.05f, 20);
    ASSERT_EQ(tape.size(), 1u);
    // When the event fires, the new character has its id and is active, but the entity manager
    // does not name it as the local one yet. Handlers must take the player from the spawner.
    EXPECT_EQ(tape[0], "spawn registered=1 active=1 local=0");
    EXPECT_EQ(Local(), spawner->_player()->GetComponent<Character>());
}

TEST_F(PlayerCity, GivesTheSavedWeaponsBackBySlotWithoutMarkingTheProfile) {
    LoadCity();
    spawner->DefaultPlayer = engine::TemplateRef{"templates/Character.json"};
    // Entries 0 to 3 are meant for slots 1 to 4: a firearm, an empty place, a melee weapon and an
    // id that no catalogue knows.
    spawner->weaponInventory.WeaponEquips = {"ASSAULT_RIFLE", "", "BASEBALL_BAT", "NO_SUCH_WEAPON"};
    spawner->weaponInventory.weaponIventories = {WeaponIventory("ASSAULT_RIFLE", 7)};
    StepFrames(1);  // the first late update saves once
    // The flag must be clear here, or the later check could not show that giving weapons back
    // leaves it alone.
    ASSERT_FALSE(spawner->saveflag);
    ClearLog();
    spawner->SpawnCharacterPlayer(0, 0.05f, 0);
    auto* inventory = spawner->_player()->GetComponent<CharacterInventory>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_GE(inventory->InventorySlots.size(), 5u);
    // 7 rounds with a magazine of 30: all loaded, none in reserve.
    EXPECT_EQ(inventory->InventorySlots[1].Id, "ASSAULT_RIFLE");
    EXPECT_EQ(inventory->InventorySlots[1].CurrentAttack, 7);
    EXPECT_EQ(inventory->InventorySlots[1].TotalAttack, 0);
    EXPECT_TRUE(inventory->InventorySlots[2].Id.empty());
    EXPECT_EQ(inventory->InventorySlots[3].Id, "BASEBALL_BAT");
    EXPECT_TRUE(inventory->InventorySlots[3].IsMelee);
    EXPECT_TRUE(inventory->InventorySlots[4].Id.empty());
    // The unknown id is logged and its slot left empty, without stopping the weapons before it.
    EXPECT_TRUE(Logged("NO_SUCH_WEAPON"));
    EXPECT_FALSE(spawner->saveflag);

    // A weapon received later is followed; its stored amount wins over the reported one.
    progress->UpdateWeapon("rifle_01", 40);
    inventory->EquipWeapon(2, "rifle_01", 10, 25, false);
    EXPECT_TRUE(spawner->saveflag);
    EXPECT_EQ(spawner->weaponInventory.GetAmmo("rifle_01"), 40);
    // Slot 2 fills entry 1, and the unknown weapon's entry has been emptied along the way.
    EXPECT_EQ(spawner->weaponInventory.WeaponEquips,
              (std::vector<std::string>{"ASSAULT_RIFLE", "rifle_01", "BASEBALL_BAT", ""}));
}

TEST_F(PlayerCity, TheBoundaryKillsOnceOutsideTheBox) {
    LoadCity();
    StepFrames(2);
    Character* character = Local();
    ASSERT_NE(character, nullptr);
    int deaths = 0;
    character->CharacterHealth()->OnDeathEvt().Add([&] { ++deaths; });
    auto* boundary = World().FindObjectOfType<BoundaryController>();
    ASSERT_NE(boundary, nullptr);
    // The box is given by centre and half size, so their sum on x is its far face; the test stands
    // 1 unit to either side of it.
    const float edge = boundary->bounds.center.x + boundary->bounds.extents.x;
    character->GetTransform().SetPosition({edge - 1, 0.05f, 0});
    StepSeconds(1.0f);
    EXPECT_EQ(deaths, 0);
    character->GetTransform().SetPosition({edge + 1, 0.05f, 0});
    StepFrames(1);
    StepSeconds(0.5f);  // at most one interval later
    EXPECT_EQ(deaths, 1);
    // The body is still outside for another 1.5 s, and further checks must not count a second
    // death.
    StepSeconds(1.5f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerCity, DeathTakesThePenaltyAndRespawnsNearTheBody) {
    LoadCity();
    progress->SetCurrenccy("COIN_TYPE", 500);
    StepFrames(2);
    Character* first = Local();
    ASSERT_NE(first, nullptr);
    std::vector<std::string> notices;
    // The event outlives the test, while the handler refers to a local vector; the token is what
    // removes it at the end.
    auto token = UIEvent::OnDropableNotif.Add([&](const std::string& s) { notices.push_back(s); });
    ASSERT_GE(spawner->ListPoints.size(), 4u);
    const glm::vec3 nearBody = spawner->ListPoints[3]->GetPosition();
    // Slightly beside the fourth listed point, so the respawn has to pick that point and not the
    // place of death.
    first->GetTransform().SetPosition(nearBody + glm::vec3(1, 0, 1));
    StepFrames(1);
    first->CharacterHealth()->KillInstantly();
    // The money goes at the moment of death, 500 - 300 = 200, but the notice waits for the
    // respawn.
    EXPECT_FLOAT_EQ(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 200);
    // The respawn falls between 6.5 and 7.5 s after death, so the test looks once on each side.
    StepSeconds(6.5f);
    EXPECT_EQ(Local(), first);  // still counting down
    EXPECT_TRUE(notices.empty());
    StepSeconds(1.0f);
    Character* second = Local();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(spawner->isRespawnDone());
    const glm::vec3 at = second->GetTransform().GetPosition();
    // Only x and z are compared, because the height may change as the character settles on the
    // ground.
    EXPECT_EQ(glm::vec2(at.x, at.z), glm::vec2(nearBody.x, nearBody.z));
    EXPECT_EQ(notices, std::vector<std::string>{"-300"});
    for (int t = 1; t <= 5; ++t) EXPECT_TRUE(Logged("Respawn after (" + std::to_string(t) + ") sec"));

    // The new character is watched too; a balance below the penalty is taken whole.
    notices.clear();
    second->CharacterHealth()->KillInstantly();
    // 200 is less than the penalty of 300, so the balance stops at 0 and the notice shows the 200
    // really taken.
    EXPECT_FLOAT_EQ(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 0);
    StepSeconds(7.5f);
    EXPECT_EQ(notices, std::vector<std::string>{"-200"});
    UIEvent::OnDropableNotif.Remove(token);
}

TEST_F(PlayerCity, APenaltyCurrencyMissingFromTheProfileTakesNothingAndShowsNothing) {
    // Changed before the load, so the spawner works with this penalty from the start.
    config->ReduceMoney.CurrencyReduce = {"NO_SUCH_CURRENCY", 300};
    LoadCity();
    progress->SetCurrenccy("COIN_TYPE", 500);
    StepFrames(2);
    std::vector<std::string> notices;
    auto token = UIEvent::OnDropableNotif.Add([&](const std::string& s) { notices.push_back(s); });
    Local()->CharacterHealth()->KillInstantly();
    StepSeconds(7.5f);
    // The respawn must go through even though there was nothing to charge.
    EXPECT_TRUE(spawner->isRespawnDone());
    EXPECT_TRUE(notices.empty());
    EXPECT_FLOAT_EQ(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 500);
    UIEvent::OnDropableNotif.Remove(token);
}

TEST_F(PlayerCity, TheTraceSamplesTheLocalCharacter) {
    LoadCity();
    // Gives the character time to come to rest before its height and ground contact are read.
    StepSeconds(2.0f);
    engine::Value v = FrameTrace::Sample(World());
    // Standing on the ground, not falling through it.
    EXPECT_NEAR(v.Find("position")->At(1).AsDouble(), 0.0, 0.2);
    EXPECT_TRUE(v.Find("grounded")->AsBool());
    EXPECT_EQ(v.Find("character")->AsInt(), Local()->id);
    EXPECT_EQ(v.Find("input")->AsString(), "CHARACTER");
    EXPECT_EQ(v.Find("health")->AsDouble(), 100.0);
    ASSERT_TRUE(v.Find("position")->IsArray());
    EXPECT_TRUE(v.Find("scenes")->IsArray());
    // A registered source is called during Sample and its result appears under the given name.
    // Sources stay registered between samples until removed.
    FrameTrace::AddValue("extra", [] { return engine::Value(7); });
    EXPECT_EQ(FrameTrace::Sample(World()).Find("extra")->AsInt(), 7);
    FrameTrace::RemoveValue("extra");
    EXPECT_EQ(FrameTrace::Sample(World()).Find("extra"), nullptr);
}

// Sources search one list gathered per sample: it must hold what a search of the world holds,
// follow objects switched off between samples, and searches outside a sample still work.
TEST_F(PlayerCity, TraceSourcesFindWhatTheWorldFinds) {
    LoadCity();
    StepFrames(2);
    std::vector<EntityHealth*> active, all;
    EntityHealth* first = nullptr;
    // The searches run inside the sample, where they use the gathered list; the results are kept
    // for comparison with the world's own search.
    FrameTrace::AddValue("probe", [&] {
        active = FrameTrace::FindAll<EntityHealth>(World());
        all = FrameTrace::FindAll<EntityHealth>(World(), true);
        first = FrameTrace::FindFirst<EntityHealth>(World());
        return engine::Value();
    });
    auto contains = [](const std::vector<EntityHealth*>& list, const EntityHealth* h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    EntityHealth* mine = Local()->CharacterHealth();
    ASSERT_NE(mine, nullptr);
    FrameTrace::Sample(World());
    // Comparing whole vectors checks the order as well as the content.
    EXPECT_EQ(active, World().FindObjectsOfType<EntityHealth>());
    EXPECT_EQ(all, World().FindObjectsOfType<EntityHealth>(true));
    EXPECT_EQ(first, World().FindObjectOfType<EntityHealth>());
    EXPECT_TRUE(contains(active, mine));

    Local()->GetGameObject().SetActive(false);
    FrameTrace::Sample(World());
    EXPECT_FALSE(contains(active, mine)) << "the next sample gathers again";
    // Switching the object off removes it from the plain search, while the one that was passed
    // true still finds it.
    EXPECT_TRUE(contains(all, mine));
    EXPECT_EQ(active, World().FindObjectsOfType<EntityHealth>());
    EXPECT_EQ(FrameTrace::FindAll<EntityHealth>(World(), true), World().FindObjectsOfType<EntityHealth>(true))
        << "outside a sample";
    Local()->GetGameObject().SetActive(true);
    // The probe refers to local variables, so it must be gone before the test ends.
    FrameTrace::RemoveValue("probe");
}

TEST_F(PlayerCity, TheRespawnedCharacterStandsOnTheGround) {
    LoadCity();
    StepSeconds(1.0f);
    Character* first = Local();
    ASSERT_NE(first, nullptr);
    // Dies where it spawned, so the body lies on the point the respawn picks.
    first->CharacterHealth()->KillInstantly();
    // Past the end of the respawn countdown, as in the penalty test.
    StepSeconds(7.5f);
    Character* second = Local();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(spawner->isRespawnDone());
    // For 2 s, frame by frame: on the street (0) or the sidewalk (0.15), neither sunk into the
    // ground nor standing on the old body.
    for (int frame = 0; frame < 100; ++frame) {
        StepFrames(1);
        engine::Value v = FrameTrace::Sample(World());
        // Makes sure the samples are of the respawned character throughout, not of the body or of
        // yet another spawn.
        ASSERT_EQ(v.Find("character")->AsInt(), second->id);
        const double y = v.Find("position")->At(1).AsDouble();
        // The limits are the street at 0 and the sidewalk at 0.15 with a margin of 0.05; standing
        // on a body would lift the character above 0.2.
        ASSERT_GE(y, -0.05) << "frame " << frame;
        ASSERT_LE(y, 0.2) << "frame " << frame;
        ASSERT_TRUE(v.Find("grounded")->AsBool()) << "frame " << frame;
    }
}

}  // namespace
