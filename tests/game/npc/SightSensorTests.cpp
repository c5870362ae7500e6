/*
 * Tests a guard's sight sensor against real colliders: when it searches, how wide it sees, how
 * many colliders it takes in, and whether a wall blocks the view. Each test builds a sensor and
 * tagged targets, steps the world, then asks the sensor what it found. The search countdown runs
 * in frames, so most tests start it at zero to get a result after a single step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/npc/NPCDetectTargetController.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr int kTargetLayer = 12;

// A sensor at the origin looking along +z, its eyes at 1.6 m.
class SightSensor : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
    }
    // Cases of one test stand 100 m apart, out of each other's reach.
    NPCDetectTargetController* MakeSensor(int angle = 90, float rate = 10, int buffer = 3, float countdown = 10,
                                          const glm::vec3& at = {0, 0, 0}) {
        engine::GameObject* npc = CreateObject("guard");
        npc->GetTransform().SetPosition(at);
        // Settings are filled in while the guard is inactive because activation already acts on
        // them: the bad-settings test reads the corrected buffer size right after this call, with
        // no frame stepped.
        npc->SetActive(false);
        engine::Transform* eyes = CreateChildAt(&npc->GetTransform(), {0, 1.6f, 0}, "eyes");
        auto* sensor = npc->AddComponent<NPCDetectTargetController>();
        sensor->theEyesOfBot = eyes;
        sensor->deviationOfPoint = {0, 1.2f, 0};
        sensor->tagTargetWantToDetect = "Player";
        sensor->botDetectRadius = 15;
        sensor->botDetectAngle = angle;
        sensor->enemyDetectNum = buffer;
        // The mask is a bit set, not a layer number, so layer 12 becomes 1 << 12.
        sensor->detectLayerMask = 1u << kTargetLayer;
        sensor->botDetectUpdateRate = rate;
        sensor->currentUpdateRate = countdown;
        npc->SetActive(true);
        return sensor;
    }
    // A tagged body on the target layer with its feet at the point.
    engine::GameObject* MakeTarget(const glm::vec3& at, const std::string& tag = "Player") {
        engine::GameObject* t = CreateObject("target");
        t->SetTag(tag);
        t->SetLayer(kTargetLayer);
        t->GetTransform().SetPosition(at);
        auto* body = t->AddComponent<engine::BoxCollider>();
        body->SetSize({0.6f, 4.0f, 0.6f});
        return t;
    }
    // Zero degrees is straight ahead on +z and positive angles turn towards +x: 90 degrees at 8 m
    // gives about (8, 0, 0).
    static glm::vec3 AtAngle(float degrees, float distance) {
        return {std::sin(glm::radians(degrees)) * distance, 0, std::cos(glm::radians(degrees)) * distance};
    }
};

TEST_F(SightSensor, SearchesEveryNthFrameWhateverTheFrameTime) {
    NPCDetectTargetController* sensor = MakeSensor();
    MakeTarget({0, 0, 8});
    // Nine uneven frames, about half a second in total. The countdown starts at 10, so none of
    // them may search, however long each one lasts.
    const float deltas[] = {0.005f, 0.1f, 0.02f, 0.2f, 0.016f, 0.05f, 0.03f, 0.01f, 0.07f};
    for (float dt : deltas) {
        World().Step(dt);
        EXPECT_FALSE(sensor->CanSeeTarget());
    }
    World().Step(0.3f);  // the 10th frame
    EXPECT_TRUE(sensor->CanSeeTarget());
    ASSERT_NE(sensor->TryPicktarget(), nullptr);
    EXPECT_EQ(sensor->TryPicktarget()->GetGameObject().GetTag(), "Player");
}

TEST_F(SightSensor, ACountdownAtZeroSearchesOnTheFirstFrame) {
    NPCDetectTargetController* sensor = MakeSensor(90, 10, 3, 0);
    MakeTarget({0, 0, 8});
    StepFrames(1);
    EXPECT_TRUE(sensor->CanSeeTarget());
}

TEST_F(SightSensor, ConeBufferAndWalls) {
    struct Row {
        const char* name;
        float degrees;
        bool seen;
    } rows[] = {{"straight ahead", 0, true}, {"just inside 22", 21.9f, true}, {"on the edge", 22, false},
                {"behind", 180, false}};
    float x = 0;
    for (const Row& row : rows) {
        const glm::vec3 at(x += 100, 0, 0);
        NPCDetectTargetController* sensor = MakeSensor(45, 10, 3, 0, at);
        MakeTarget(at + AtAngle(row.degrees, 8));
        StepFrames(1);
        EXPECT_EQ(sensor->CanSeeTarget(), row.seen) << row.name;
    }
}

TEST_F(SightSensor, AFourthColliderIsIgnoredAndAWallHides) {
    NPCDetectTargetController* sensor = MakeSensor(90, 1, 3, 0);
    // The targets stand at x = z - 7, that is -3, -1, 1 and 3, so none hides another from the
    // guard. The widest, at (-3, 4), is about 37 degrees off, inside the 45 on either side, so
    // only the buffer of 3 limits the count.
    for (float z : {4.0f, 6.0f, 8.0f, 10.0f}) MakeTarget({z - 7, 0, z});
    StepFrames(1);
    EXPECT_EQ(sensor->ProcessedTargets().size(), 3u);
    EXPECT_EQ(sensor->GetEnemyList().size(), 3u);

    sensor = MakeSensor(90, 1, 3, 0, {100, 0, 0});
    MakeTarget({100, 0, 10});
    engine::GameObject* wall = CreateObject("wall");
    // The wall stands halfway to the target, 4 m wide and reaching from the ground to 3 m, above
    // the 1.6 m eyes. The target still counts as processed, because it is within range, but it is
    // not seen and cannot be picked.
    wall->GetTransform().SetPosition({100, 1.5f, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 3, 0.3f});
    StepFrames(1);
    EXPECT_EQ(sensor->ProcessedTargets().size(), 1u);
    EXPECT_FALSE(sensor->CanSeeTarget());
    EXPECT_EQ(sensor->TryPicktarget(), nullptr);
}

TEST_F(SightSensor, BadSettingsFallBackWithOneLine) {
    // Both the rate of 0 and the buffer of -1 are bad, which makes two errors. The buffer falls
    // back to 0, so nothing can be stored.
    NPCDetectTargetController* sensor = MakeSensor(90, 0, -1, 0);
    EXPECT_EQ(sensor->enemyDetectNum, 0);
    EXPECT_EQ(Errors().size(), 2u);
    MakeTarget({0, 0, 8});
    StepFrames(3);
    EXPECT_FALSE(sensor->CanSeeTarget());  // no room in the buffer

    ClearLog();
    // Only the rate is bad now, so one error is expected in total, even after two frames. Moving
    // the target behind the guard shows that a rate of 0 means a search on each frame.
    sensor = MakeSensor(90, 0, 3, 0, {100, 0, 0});
    engine::GameObject* target = MakeTarget({100, 0, 8});
    StepFrames(1);
    EXPECT_TRUE(sensor->CanSeeTarget());
    target->GetTransform().SetPosition({100, 0, -8});
    StepFrames(1);
    EXPECT_FALSE(sensor->CanSeeTarget());  // searched again the very next frame
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
