/*
 * Hangs boxes from a CharacterJoint and checks that it limits the swing, keeps its two anchors
 * together, survives changes to its bodies, breaks under load and copes with a missing body. Hang
 * builds the common setup; the tests then disturb the bodies, step the world and read the joint's
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace physics_test;

namespace {

// A 1 kg box hanging by its top from the world (or from `to`).
CharacterJoint* Hang(World& w, GameObject*& box, glm::vec3 pos, Rigidbody* to = nullptr) {
    // The box is 1 m tall and the anchor sits 0.5 above its centre, so the pivot is at pos.y +
    // 0.5. The new box is handed back through the reference parameter.
    box = Box(w, "bob", pos, glm::vec3(0.2f, 1.0f, 0.2f), 1);
    auto* j = box->AddComponent<CharacterJoint>();
    j->anchor = glm::vec3(0, 0.5f, 0);
    j->connectedBody = to;
    j->lowTwistLimit = -30;
    j->highTwistLimit = 30;
    j->swing1Limit = 10;
    j->swing2Limit = 10;
    // Comes after the fields are set; a test that changes one later calls Rebuild again.
    j->Rebuild();
    return j;
}

TEST(Joints, LimitsHoldTheSwingAndTheAnchorStays) {
    struct Row {
        glm::vec3 spin;  // rad/s
        int axis;        // which angle it drives
        float limit;
    };
    // Twist is tried in both directions against 30, each swing axis once against 10.
    const Row rows[] = {{{8, 0, 0}, 0, 30}, {{-8, 0, 0}, 0, 30}, {{0, 0, 8}, 2, 10}, {{0, 6, 0}, 1, 10}};
    for (const Row& r : rows) {
        World w;
        PhysicsWorld::Install(w);
        GameObject* box = nullptr;
        CharacterJoint* j = Hang(w, box, glm::vec3(0, 3, 0));
        // The joint has to be built before the spin is applied, or the box would start turning
        // unconstrained.
        w.StepFrames(1);
        ASSERT_TRUE(j->IsBuilt());
        box->GetComponent<Rigidbody>()->SetAngularVelocity(r.spin);
        float peak = 0, stretch = 0;
        // Tracks the worst values over the 100 frames, so a brief overshoot counts even if the
        // joint recovers.
        for (int i = 0; i < 100; ++i) {
            w.StepFrames(1);
            peak = std::max(peak, std::abs(j->GetAngles()[r.axis]));
            stretch = std::max(stretch, glm::distance(j->WorldAnchor(), j->ConnectedWorldAnchor()));
        }
        // The lower bound proves the box really swung toward its limit; without it a locked joint
        // would pass. For a limit of 30 the peak must lie between 18 and 36.
        EXPECT_GT(peak, r.limit * 0.6f) << "axis " << r.axis << " never moved";
        EXPECT_LT(peak, r.limit + 6) << "axis " << r.axis;
        EXPECT_LT(stretch, 0.03f) << "axis " << r.axis;
        // The world-side anchor must stay where it was made: 3 + 0.5 = 3.5.
        EXPECT_NEAR(j->ConnectedWorldAnchor().y, 3.5f, 1e-4f);
    }
}

TEST(Joints, SurviveBodyRebuildsAndALostConnectedBody) {
    World w;
    PhysicsWorld::Install(w);
    GameObject* top = Box(w, "top", glm::vec3(0, 5, 0), glm::vec3(0.3f), 1);
    auto* topBody = top->GetComponent<Rigidbody>();
    topBody->SetKinematic(true);
    GameObject* bob = nullptr;
    // Puts the pivot at 4.35 + 0.5 = 4.85, the underside of the 0.3 m top box.
    CharacterJoint* j = Hang(w, bob, glm::vec3(0, 4.35f, 0), topBody);
    w.StepFrames(5);
    ASSERT_TRUE(j->IsBuilt());
    // Each change of kinematic state rebuilds the native body under the joint.
    for (int round = 0; round < 3; ++round) {
        // Goes dynamic, kinematic, dynamic. While top is dynamic both boxes fall together, so the
        // check compares the anchors with each other and not with a fixed height.
        topBody->SetKinematic(round % 2 == 0 ? false : true);
        bob->GetComponent<Rigidbody>()->SetMass(1.0f + round);
        w.StepFrames(10);
        EXPECT_TRUE(j->IsBuilt()) << round;
        EXPECT_LT(glm::distance(j->WorldAnchor(), j->ConnectedWorldAnchor()), 0.03f) << round;
    }
    topBody->SetKinematic(true);
    w.StepFrames(2);
    // Leaves topBody dangling, so only the joint and bob are used from here on.
    World::DestroyImmediate(top);
    w.StepFrames(5);
    EXPECT_FALSE(j->IsBuilt());
    EXPECT_LT(bob->GetTransform().GetPosition().y, 4.3f);  // let go, it falls
}

TEST(Joints, BreakForceAndMissingBody) {
    for (float breakForce : {50.0f, std::numeric_limits<float>::infinity()}) {
        World w;
        PhysicsWorld::Install(w);
        GameObject* box = nullptr;
        CharacterJoint* j = Hang(w, box, glm::vec3(0, 3, 0));
        j->breakForce = breakForce;
        box->GetComponent<Rigidbody>()->SetMass(100);  // about 1 kN on the joint
        j->Rebuild();
        w.StepFrames(30);
        // Only the finite limit of 50 N is below the load, so it alone must break.
        const bool breaks = std::isfinite(breakForce);
        EXPECT_EQ(j->IsBroken(), breaks);
        // A released box falls about 1.8 m in 30 frames, well below 2.5; a held one stays near 3.
        EXPECT_EQ(box->GetTransform().GetPosition().y < 2.5f, breaks);
    }
    World w;
    PhysicsWorld::Install(w);
    gridtown::testing::LogCapture log(LogLevel::Warning);
    GameObject* bare = w.CreateObject("bare");
    // No Rigidbody is added, so the joint has nothing to attach to and must stay unbuilt.
    auto* j = bare->AddComponent<CharacterJoint>();
    w.StepFrames(3);
    int warnings = 0;
    for (const auto& line : log.LinesAt(LogLevel::Warning))
        warnings += line.find("CharacterJoint") != std::string::npos;
    EXPECT_FALSE(j->IsBuilt());
    // One warning over three frames: the problem is reported once, not on every step.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
