/*
 * Drives a DestructibleObjectSpawner with a camera moved along x and checks which places hold a
 * prop. A config is built from profiles and groups of places, Make wakes a spawner on it, and
 * CameraAt moves the camera and steps the frames after which the new distance counts. Props are
 * broken through their health or by lethal damage, which empties their element once the visual has
 * ended. ExpectInvariant compares elements and pools, so a prop held twice or left active in a
 * pool shows up.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/world/props/DestructibleObjectSpawner.h"
#include "game/world/props/SoftObject.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using Config = DestructibleObjectSpawnerConfig;
using props_test::PropFixture;

Config::Profile Profile(int id, const char* address, float respawn = 5) {
    Config::Profile p;
    p.id = id;
    p.name = address;
    p.template_ = engine::TemplateRef{address};
    p.cullingRadius = 1;
    p.respawnTime = respawn;
    return p;
}

// The order of the points matters: the spawner numbers its elements group by group, point by
// point.
Config::ScenePropByProfile Group(int profileId, std::vector<glm::vec3> at) {
    Config::ScenePropByProfile g;
    g.profileId = profileId;
    for (const glm::vec3& p : at) {
        Config::SceneProp s;
        s.position = p;
        g.sceneProps.push_back(s);
    }
    return g;
}

// A spawner on a camera that the test moves along x.
class Spawner : public PropFixture {
protected:
    DestructibleObjectSpawner* Make(std::shared_ptr<Config> config, int capacity = 2048) {
        engine::GameObject* camObject = CreateObject("camera");
        camObject->GetTransform().SetPosition(glm::vec3(1000, 0, 0));  // away from every place
        camera = camObject->AddComponent<engine::Camera>();
        engine::GameObject* root = CreateObject("props");
        engine::GameObject* go = CreateObject("spawner");
        // The object stays inactive until camera, root, config and capacity are set, so the
        // spawner wakes with all of them in place.
        go->SetActive(false);
        auto* s = go->AddComponent<DestructibleObjectSpawner>();
        s->defaultCamera = camera;
        s->rootSpawner = &root->GetTransform();
        s->config = std::move(config);
        s->maxSupportElement = capacity;
        go->SetActive(true);
        StepFrames(2);
        return s;
    }
    void CameraAt(float x) {
        camera->GetTransform().SetPosition(glm::vec3(x, 0, 0));
        StepFrames(2);  // the bands of the frame's render are read by the next physics step
    }
    // Each prop in exactly one element (its Id) or in its profile's pool.
    void ExpectInvariant(const DestructibleObjectSpawner& s) {
        // Counts how often each prop turns up across elements and pools together. A count of 2
        // means two elements, two pool entries, or one of each share it.
        std::map<IDestructibleObject*, int> seen;
        for (int i = 0; i < s.count; ++i)
            if (IDestructibleObject* p = s.elements[i].dObject.Get()) {
                ++seen[p];
                EXPECT_EQ(p->Id(), i);
                // The cross cast leads from the prop interface to the component on the same
                // object, which gives access to the game object and its active state.
                EXPECT_TRUE(dynamic_cast<engine::Component*>(p)->GetGameObject().ActiveSelf());
            }
        for (const auto& [type, pool] : s.pools)
            for (const auto& ref : pool) {
                ++seen[ref.Get()];
                EXPECT_FALSE(dynamic_cast<engine::Component*>(ref.Get())->GetGameObject().ActiveSelf());
            }
        for (const auto& [p, n] : seen) EXPECT_EQ(n, 1);
    }

    engine::Camera* camera = nullptr;
};

// One bin in one group, so the place is element 0 and its distance from the camera is the
// difference in x.
std::shared_ptr<Config> OnePlace(float x, float respawn = 5) {
    auto c = std::make_shared<Config>();
    c->profiles = {Profile(0, "templates/props/Bin.json", respawn)};
    c->scenePropByProfiles = {Group(0, {glm::vec3(x, 0, 0)})};
    return c;
}

TEST_F(Spawner, PlacesInTheNearBandKeepsInTheFarBandAndPoolsBeyond) {
    auto* s = Make(OnePlace(0));
    // The same distance of 50 gives two results: empty on the first approach, occupied after the
    // visit at 30. The gap between placing and pooling keeps a prop from coming and going while
    // the camera hovers at one edge.
    CameraAt(50);
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr) << "the far band places nothing";
    CameraAt(30);
    ASSERT_NE(s->elements[0].dObject.Get(), nullptr);
    CameraAt(50);
    EXPECT_NE(s->elements[0].dObject.Get(), nullptr) << "the far band keeps what stands";
    CameraAt(61);
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr);
    ExpectInvariant(*s);
}

TEST_F(Spawner, ABrokenPlaceIsRefilledOnlyOnAReturnAfterTheRespawnTime) {
    auto* s = Make(OnePlace(0, 5));
    CameraAt(0);
    auto* prop = dynamic_cast<SoftObject*>(s->elements[0].dObject.Get());
    ASSERT_NE(prop, nullptr);
    bool fatal = false;
    // Three hits of 10 are enough to break the bin.
    for (int i = 0; i < 3; ++i) prop->Health()->TakeDamage(0, 10, glm::vec3(0), 1, fatal);
    StepSeconds(3.2f);  // the bin's visual takes 3 s
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr);
    EXPECT_FALSE(s->elements[0].isAlive);
    // That makes 7.2 s since the hits, more than the respawn time of 5 s, so time alone does not
    // refill the place.
    StepSeconds(4.0f);
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr) << "no refill while the camera stays near";
    // Out to 45 m and back 4 s after the break: still empty, and stays so while near.
    CameraAt(45);
    CameraAt(0);
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr);
    // An early return is not remembered: the 5 s run out during this wait, yet the place stays
    // empty until the camera leaves and comes back.
    StepSeconds(3);
    EXPECT_EQ(s->elements[0].dObject.Get(), nullptr);
    // The next return after 5 s brings it back.
    CameraAt(45);
    CameraAt(0);
    ASSERT_NE(s->elements[0].dObject.Get(), nullptr);
    EXPECT_TRUE(dynamic_cast<SoftObject*>(s->elements[0].dObject.Get())->IsAlive());
    ExpectInvariant(*s);
}

TEST_F(Spawner, ReturnAfterSixSecondsRefills) {
    auto* s = Make(OnePlace(0, 5));
    CameraAt(0);
    auto* prop = dynamic_cast<SoftObject*>(s->elements[0].dObject.Get());
    prop->ReceiveLethalDamage(glm::vec3(0));
    StepSeconds(3.1f);  // broken and pooled at about 3 s
    CameraAt(45);
    // The return comes 9 s after the damage and about 6 s after the place was emptied, so it is
    // past the respawn time of 5 s.
    StepSeconds(5.9f);
    CameraAt(0);
    EXPECT_NE(s->elements[0].dObject.Get(), nullptr);
}

TEST_F(Spawner, ElementsFollowTheGroupsAndProfilesSharePools) {
    auto c = std::make_shared<Config>();
    c->profiles = {Profile(0, "templates/props/Bin.json"), Profile(1, "templates/props/Cone.json")};
    c->scenePropByProfiles = {Group(0, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}), Group(1, {{9, 0, 0}, {12, 0, 0}}),
                              Group(0, {{200, 0, 0}})};
    EXPECT_EQ(c->CountSceneProps(), 6u);
    ClearLog();
    // Dropping the far group leaves 3 + 2 = 5 places for the logged count. The group is added
    // again below, before the spawner reads the config.
    c->scenePropByProfiles.resize(2);
    c->TestCount();
    EXPECT_TRUE(Logged("5 scene props"));
    c->scenePropByProfiles.push_back(Group(0, {{200, 0, 0}}));
    auto* s = Make(c);
    ASSERT_EQ(s->count, 6);
    // Elements 0 to 2 come from the first group, 3 and 4 from the second, and 5 from the third,
    // which uses profile 0 again. Element 4 is therefore the second cone, at x = 12.
    const int types[] = {0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->elements[i].typeId, types[i]) << i;
    EXPECT_EQ(s->boundingSpheres[4].position, glm::vec3(12, 0, 0));

    CameraAt(0);
    // The bins are remembered by address, so the check below can tell a reused prop from a newly
    // made one.
    std::set<IDestructibleObject*> firstBins;
    for (int i = 0; i < 3; ++i) firstBins.insert(s->elements[i].dObject.Get());
    CameraAt(200);  // the near five go back; the far group's place takes a bin from the shared pool
    ASSERT_NE(s->elements[5].dObject.Get(), nullptr);
    EXPECT_TRUE(firstBins.count(s->elements[5].dObject.Get())) << "one pool for both bin groups";
    EXPECT_NE(dynamic_cast<SoftObject*>(s->elements[5].dObject.Get()), nullptr) << "no cone in the bin pool";
    ExpectInvariant(*s);
}

TEST_F(Spawner, EveryPropIsInOneElementOrItsPoolOnRandomWalks) {
    auto c = std::make_shared<Config>();
    c->profiles = {Profile(0, "templates/props/Bin.json", 1), Profile(1, "templates/props/Cone.json", 1)};
    std::vector<glm::vec3> a, b;
    // Multiples of 3 go to b and the rest to a, which gives 14 cones and 26 bins mixed along x
    // from 0 to 273.
    for (int i = 0; i < 40; ++i) (i % 3 ? a : b).push_back(glm::vec3(i * 7.0f, 0, (i % 5) * 3.0f));
    c->scenePropByProfiles = {Group(0, a), Group(1, b)};
    auto* s = Make(c);
    // The fixed seed makes the walk repeat from run to run, so a failing step can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-50, 330);
    for (int step = 0; step < 30; ++step) {
        CameraAt(where(rng));
        // Every fourth step breaks the first soft prop found standing. A step lasts about 0.7 s
        // and the bin's visual 3 s, so the invariant is also checked in mid-break and with the
        // camera moving away.
        if (step % 4 == 0)
            for (int i = 0; i < s->count; ++i)
                if (auto* soft = dynamic_cast<SoftObject*>(s->elements[i].dObject.Get())) {
                    soft->ReceiveLethalDamage(glm::vec3(0));
                    break;
                }
        StepSeconds(0.7f);
        ExpectInvariant(*s);
    }
}

TEST_F(Spawner, PlacesBeyondTheCapacityAreDroppedWithOneLogLine) {
    auto c = std::make_shared<Config>();
    c->profiles = {Profile(0, "templates/props/Cone.json")};
    c->scenePropByProfiles = {Group(0, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}), Group(0, {{6, 0, 0}, {8, 0, 0}})};
    ClearLog();
    // The first group fills all three elements, so both places of the second group are dropped and
    // counted together in one log line.
    auto* s = Make(c, 3);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->elements.size(), 3u);
    EXPECT_TRUE(Logged("2 placements beyond maxSupportElement (3) dropped"));
    CameraAt(0);
    ExpectInvariant(*s);
}

TEST_F(Spawner, GroupsWithoutAUsableProfileAreSkipped) {
    auto c = std::make_shared<Config>();
    // The effect template carries no prop contract.
    c->profiles = {Profile(0, "templates/props/Cone.json"), Profile(1, "templates/fx/Smoke.json")};
    // Group 7 has no profile and group 1 has one whose template makes no prop. Skipped groups
    // leave no gap: the cone of the last group becomes element 0.
    c->scenePropByProfiles = {Group(7, {{0, 0, 0}}), Group(1, {{1, 0, 0}}), Group(0, {{2, 0, 0}})};
    ClearLog();
    auto* s = Make(c);
    EXPECT_TRUE(Logged("names profile 7, which does not exist"));
    EXPECT_TRUE(Logged("makes no prop"));
    ASSERT_EQ(s->count, 1);
    CameraAt(0);
    EXPECT_NE(s->elements[0].dObject.Get(), nullptr);
}

TEST_F(Spawner, APlacedPropFallsAsleepWithinTwoSeconds) {
    engine::GameObject* ground = CreateObject("ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
    // props are placed.
    ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
    auto c = std::make_shared<Config>();
    c->profiles = {Profile(0, "templates/props/Hydrant.json"), Profile(1, "templates/props/Bin.json"),
                   Profile(2, "templates/props/Cone.json")};
    c->scenePropByProfiles = {Group(0, {{0, 0, 0}}), Group(1, {{3, 0, 0}}), Group(2, {{6, 0, 0}})};
    auto* s = Make(c);
    CameraAt(0);
    StepSeconds(2.3f);
    for (int i = 0; i < 3; ++i) {
        // The cast goes to the shared base class because the three templates need not use the same
        // concrete prop type.
        auto* prop = dynamic_cast<DestructibleObject*>(s->elements[i].dObject.Get());
        ASSERT_NE(prop, nullptr);
        EXPECT_TRUE(prop->rb->IsSleeping()) << prop->GetGameObject().GetName();
        EXPECT_TRUE(prop->IsAlive()) << "settling on the ground does not break it";
    }
}

}  // namespace
