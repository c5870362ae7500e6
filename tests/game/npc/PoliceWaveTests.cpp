/*
 * Checks how police spawn points are ranked round a player, how the ground height under a point is
 * found, and how the current navmesh zone follows the player. The ranking tests first put a flat
 * baked mesh into the fixture's world, because candidates are measured by path length over it. The
 * zone tests register code scenes, give a library of zone data to a navigation manager and then
 * enter zones by event, by trigger callback or by standing in a volume. Loading takes frames, so
 * they step the world until the manager is idle before asking which scene is in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/WalkableGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NavmeshNavigationManager.h"
#include "game/npc/police/PoliceManager.h"
#include "game/npc/police/PoliceResponse.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using Ranking = PoliceManager::SpawnRanking;

// A flat 100 x 60 m mesh round the origin, where every path is one straight leg.
std::shared_ptr<const engine::NavMesh> Plane() {
    // The two triangles share the diagonal from corner 0 to corner 2 and are wound so that their
    // normals point up: for 0, 2, 1 the cross product of (100, 0, 60) and (100, 0, 0) is (0, 6000,
    // 0). Keep that winding when changing the corners.
    engine::WalkableGeometry g;
    g.vertices = {{-50, 0, -30}, {50, 0, -30}, {50, 0, 30}, {-50, 0, 30}};
    g.triangles = {0, 2, 1, 0, 3, 2};
    std::string error;
    std::shared_ptr<const engine::NavMesh> mesh = engine::NavMesh::Bake(g, engine::NavMeshBakeSettings{}, error);
    // EXPECT rather than ASSERT, since GoogleTest's fatal macros return without a value and do not
    // compile in a function that returns one. After a failed bake the caller gets a null mesh.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// GoogleTest builds a fresh fixture per test, so the plane is baked anew for each one and no
// ranking sees another test's mesh.
class SpawnRanking : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        CreateObject("Mesh")->AddComponent<engine::NavMeshSurface>()->SetMesh(Plane());
    }
};

// Angles run from +x towards +z, so with forward at +x the argument is the angle off forward.
// AtAngle(80, 20) is about (3.47, 0, 19.70).
glm::vec3 AtAngle(float degrees, float length) {
    const float r = glm::radians(degrees);
    return {std::cos(r) * length, 0, std::sin(r) * length};
}

// The player stands at the origin looking along +x.
TEST_F(SpawnRanking, BandBehindBeforeFrontAndListOrderOnTies) {
    const glm::vec3 forward(1, 0, 0);
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float minDistance, maxDistance;
        std::vector<glm::vec3> expected;
    };
    // In the first case the lengths are 10, 20, 30 and 15 in a band of 10 to 20. The 10 and the 30
    // drop out, and the 20 comes before the shorter 15 because it lies behind the player. Length
    // orders points only within the same side.
    const Case cases[] = {
        {"length at minDistance is out, at maxDistance in",
         {{-10, 0, 0}, {-20, 0, 0}, {-30, 0, 0}, {15, 0, 0}}, 10, 20, {{-20, 0, 0}, {15, 0, 0}}},
        {"a nearer point in front comes after one behind", {{8, 0, 0}, {-40, 0, 0}}, 5, 60, {{-40, 0, 0}, {8, 0, 0}}},
        {"exactly 80 degrees off forward is behind", {{6, 0, 0}, AtAngle(80, 20)}, 5, 60, {AtAngle(80, 20), {6, 0, 0}}},
        {"just under 80 degrees is in front", {{30, 0, 0}, AtAngle(79.5f, 20)}, 5, 60, {AtAngle(79.5f, 20), {30, 0, 0}}},
        {"no path, no candidate; equal lengths keep list order",
         {{200, 0, 0}, {0, 0, -12}, {0, 0, 12}}, 5, 60, {{0, 0, -12}, {0, 0, 12}}},
        {"a repeated position counts once", {{-25, 0, 0}, {-25, 0, 0}}, 5, 60, {{-25, 0, 0}}},
    };
    for (const Case& c : cases) {
        Ranking out;
        PoliceManager::RankSpawnPoints(out, c.points, glm::vec3(0), c.minDistance, c.maxDistance, forward);
        // Fatal, because the loop below indexes the expected list by the result's size.
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_LT(glm::distance(out[i].first, c.expected[i]), 1e-4f) << c.name << " #" << i;
            // On the flat plane a path from the origin is as long as the point's distance from it,
            // so the plain vector length serves as the expected path length.
            EXPECT_NEAR(out[i].second, glm::length(c.expected[i]), 0.05f) << c.name << " #" << i;
        }
    }
}

TEST(InFront, AngleBelowEightyAndZeroVectors) {
    const glm::vec3 forward(1, 0, 0), at(0);
    // 79.9 and 80 degrees bracket the limit, which itself already counts as behind.
    EXPECT_TRUE(PoliceManager::IsInFrontOfPlayer(AtAngle(79.9f, 5), at, forward));
    EXPECT_FALSE(PoliceManager::IsInFrontOfPlayer(AtAngle(80, 5), at, forward));
    EXPECT_FALSE(PoliceManager::IsInFrontOfPlayer({-5, 0, 0}, at, forward));
    // A point on the player, or no forward at all, reads as angle 0.
    EXPECT_TRUE(PoliceManager::IsInFrontOfPlayer(at, at, forward));
    // With a real forward this same point is 180 degrees off and behind, as checked above; only
    // the zero forward turns the answer round.
    EXPECT_TRUE(PoliceManager::IsInFrontOfPlayer({-5, 0, 0}, at, glm::vec3(0)));
}

TEST_F(SpawnRanking, NoZoneEnteredGivesNoCandidatesAndNoPathGivesAnEmptyList) {
    engine::GameObject* go = CreateObject("Police");
    PoliceManager* police = go->AddComponent<PoliceManager>();
    Ranking out;
    // The range of 0 to 100 is wide on purpose, so that the empty result comes from having no zone
    // and not from the distances.
    police->GetVehicleSpawnPoints(out, glm::vec3(0), 0, 100, glm::vec3(1, 0, 0));
    EXPECT_TRUE(out.empty());
    // Starts with a stale corner to prove that a request without a path empties the list instead
    // of leaving old corners in it. The target at x = 500 lies far beyond the mesh, which ends at
    // x = 50.
    std::vector<glm::vec3> corners{{1, 2, 3}};
    NavmeshNavigationManager::RequestNewPath({0, 0, 0}, {500, 0, 0}, corners);
    EXPECT_TRUE(corners.empty());
    NavmeshNavigationManager::RequestNewPath({-20, 0, 0}, {20, 0, 5}, corners);
    ASSERT_GE(corners.size(), 2u);
    EXPECT_LT(glm::distance(corners.front(), glm::vec3(-20, 0, 0)), 0.5f);
}

class PoliceGround : public gridtown::testing::WorldFixture {};

TEST_F(PoliceGround, RayFromSixHitsTheGroundOrStaysAtSix) {
    engine::PhysicsWorld::Install(World());
    engine::GameObject* ground = CreateObject("Ground");
    // A box 0.5 high centred at 0.25 has its top at 0.5, the height expected at (2, 2). It reaches
    // 5 m from the origin along x and z, so the ray at (40, 40) misses it.
    ground->GetTransform().SetPosition({0, 0.25f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(10, 0.5f, 10));
    StepFrames(1);
    EXPECT_NEAR(PoliceGroundHeight(2, 2), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(PoliceGroundHeight(40, 40), 6.0f);
}

// Zones over code scenes: "ZoneA" and "ZoneB" load, "Broken" has no scene.
class Zones : public gridtown::testing::WorldFixture {
protected:
    NavmeshNavigationManager* manager = nullptr;
    std::shared_ptr<NavmeshDataLibrary> library = std::make_shared<NavmeshDataLibrary>();

    static std::shared_ptr<NavmeshData> Zone(const std::string& scene, std::vector<glm::vec3> points = {}) {
        auto z = std::make_shared<NavmeshData>();
        z->sceneName = scene;
        z->spawnPoints = std::move(points);
        return z;
    }
    void SetUp() override {
        WorldFixture::SetUp();
        // The callback runs long after this loop. Capturing the pointer by value is enough, since
        // it points to a string literal that lives as long as the program.
        for (const char* name : {"ZoneA", "ZoneB"})
            World().Scenes().RegisterCodeScene(name, [name](engine::Scene&) {
                engine::World::Current()->CreateObject(std::string(name) + "Mesh");
            });
        // The order matters: tests pick ZoneA as entry 0 and ZoneB as entry 1.
        library->navmeshList = {Zone("ZoneA", {{1, 0, 1}}), Zone("ZoneB"), Zone("Broken")};
        engine::GameObject* go = CreateObject("Navigation");
        manager = go->AddComponent<NavmeshNavigationManager>();
        manager->navmeshLibrary = library;
    }
    bool Loaded(const std::string& scene) {
        const engine::Scene* s = World().Scenes().GetSceneByName(scene);
        return s && s->IsLoaded();
    }
    void Settle() {
        // The limit of 20 frames makes a load that never ends show up as a failed expectation
        // rather than a hang. The two further frames run in any case, to let the work that follows
        // a load finish.
        for (int i = 0; i < 20 && manager->Loading(); ++i) StepFrames(1);
        StepFrames(2);
    }
    std::string Current() const {
        return manager->CurrentNavmeshData() ? manager->CurrentNavmeshData()->SceneName() : "-";
    }
};

TEST_F(Zones, EntriesLoadOneZoneAtATimeAndAnEntryDuringALoadIsKept) {
    NavigationEvent::NotifyEnterZone("ZoneA");
    EXPECT_TRUE(manager->Loading());
    EXPECT_EQ(Current(), "ZoneA") << "the zone is current from the entry on";
    Settle();
    EXPECT_TRUE(Loaded("ZoneA"));
    ASSERT_EQ(manager->CurrentNavmeshData()->SpawnPoints().size(), 1u);

    struct Step {
        const char* enter;
        bool loadingAfter;
        const char* current;
    };
    // The same zone, then an unknown one: nothing happens.
    for (const Step& s : {Step{"ZoneA", false, "ZoneA"}, Step{"Nowhere", false, "ZoneA"}}) {
        NavigationEvent::NotifyEnterZone(s.enter);
        EXPECT_EQ(manager->Loading(), s.loadingAfter) << s.enter;
        EXPECT_EQ(Current(), s.current) << s.enter;
    }

    // B starts loading and A unloads; back into A while B loads: A follows once B is in.
    NavigationEvent::NotifyEnterZone("ZoneB");
    // ZoneB became current on its entry, so this one has to wait as the pending zone. Settle then
    // runs through both loads.
    NavigationEvent::NotifyEnterZone("ZoneA");
    EXPECT_EQ(manager->PendingZone(), "ZoneA");
    EXPECT_EQ(Current(), "ZoneB");
    Settle();
    EXPECT_EQ(Current(), "ZoneA");
    EXPECT_EQ(manager->LoadedSceneName(), "ZoneA");
    EXPECT_TRUE(Loaded("ZoneA"));
    EXPECT_FALSE(Loaded("ZoneB"));

    // Into B and straight back to B during its own load: nothing more is queued.
    NavigationEvent::NotifyEnterZone("ZoneB");
    NavigationEvent::NotifyEnterZone("ZoneB");
    EXPECT_EQ(manager->PendingZone(), "");
    Settle();
    EXPECT_EQ(Current(), "ZoneB");
    EXPECT_FALSE(Loaded("ZoneA"));
}

TEST_F(Zones, OnlyThePlayerEntersThroughATrigger) {
    engine::PhysicsWorld::Install(World());
    auto* trigger = CreateObject("Trigger")->AddComponent<NavmeshTrigger>();
    trigger->data = library->navmeshList[1];
    engine::GameObject* crate = CreateObject("Crate");
    auto* crateCollider = crate->AddComponent<engine::BoxCollider>();
    // The callback is called directly, so no overlap has to be simulated. The crate carries no
    // player tag and must leave the manager without a zone.
    trigger->OnTriggerEnter(*crateCollider);
    EXPECT_EQ(Current(), "-");
    engine::GameObject* player = CreateObject("Player");
    player->SetTag("Player");
    trigger->OnTriggerEnter(*player->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(Current(), "ZoneB");
}

TEST_F(Zones, AVolumeEntersThePlayerPlacedOrWalkingIntoItOnlyOnce) {
    auto* registry = CreateObject("Registry")->AddComponent<EntityManager>();
    engine::GameObject* me = CreateObject("Player");
    me->GetTransform().SetPosition({100, 0, 100});
    auto* player = me->AddComponent<Character>();
    player->Initialize();
    registry->SetLocalCharacter(player);
    engine::GameObject* other = CreateObject("Walker");
    other->GetTransform().SetPosition({0, 0, 0});
    other->AddComponent<Character>()->Initialize();
    engine::GameObject* box = CreateObject("ZoneA volume");
    auto* volume = box->AddComponent<NavmeshTrigger>();
    volume->data = library->navmeshList[0];
    // The box reaches 25 m from its centre along x and z, so the position (25, 0, -25) used below
    // tests that the boundary counts as inside.
    volume->size = glm::vec3(50, 40, 50);
    StepFrames(2);
    EXPECT_EQ(Current(), "-") << "someone else inside changes nothing";
    me->GetTransform().SetPosition({25, 0, -25});  // on the box's corner
    StepFrames(1);
    EXPECT_EQ(Current(), "ZoneA");
    Settle();
    // The event changes the zone while the player still stands in ZoneA's volume. If the volume
    // fired on presence instead of on entry, the next frames would switch back to ZoneA.
    NavigationEvent::NotifyEnterZone("ZoneB");
    Settle();
    StepFrames(5);
    EXPECT_EQ(Current(), "ZoneB") << "standing on inside is no new entry";
}

TEST_F(Zones, AZoneThatFailsToLoadIsForgottenAndTheNextEntryRetries) {
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    NavigationEvent::NotifyEnterZone("Broken");
    Settle();
    EXPECT_EQ(Current(), "-");
    EXPECT_EQ(manager->LoadedSceneName(), "");
    EXPECT_TRUE(log.Contains("Broken")) << "the failed load is logged";
    NavigationEvent::NotifyEnterZone("Broken");
    // A failed zone that stayed current would make this a repeated entry, which starts no load.
    // Loading again proves that the failure cleared it.
    EXPECT_TRUE(manager->Loading());
    Settle();
    NavigationEvent::NotifyEnterZone("ZoneA");
    Settle();
    EXPECT_EQ(Current(), "ZoneA");
}

TEST(ZoneLibrary, RepeatedScenesAndSpawnPointsAreLoggedAndTheFirstWins) {
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    NavmeshDataLibrary library;
    auto first = std::make_shared<NavmeshData>();
    first->sceneName = "Z";
    // The first and third points are equal, which triggers the spawn point error, while the second
    // entry with scene "Z" triggers the other one.
    first->spawnPoints = {{1, 0, 1}, {2, 0, 2}, {1, 0, 1}};
    auto second = std::make_shared<NavmeshData>();
    second->sceneName = "Z";
    library.navmeshList = {first, second};
    EXPECT_EQ(library.GetNavmeshData("Z"), first.get());
    EXPECT_EQ(library.GetNavmeshData("missing"), nullptr);
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_TRUE(log.Contains("repeats the spawn point"));
}

}  // namespace
