/*
 * Checks the corrections laid over an animated pose: two-bone IK, aiming a bone, and blending in
 * fixed bone rotations. The fixture creates both constraints switched off, so a test enables the
 * one it needs. Each test then sets targets and weights, steps frames so that the animation and
 * the corrections run, and compares the resulting bones with values worked out by geometry.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/BoneOverride.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Hold;
using anim_test::PitchOf;

namespace {

class Rig : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        rig = character->AddComponent<RigBuilder>();
        // The constraints sit on a child of the object that holds the RigBuilder; this parenting
        // is the link the fixture makes between them.
        GameObject* rigObject = World().CreateObject("Rig");
        rigObject->GetTransform().SetParent(&character->GetTransform(), false);
        ik = rigObject->AddComponent<TwoBoneIKConstraint>();
        ik->root = Bone(bones::RightUpperArm);
        ik->mid = Bone(bones::RightLowerArm);
        ik->tip = Bone(bones::RightHand);
        ik->SetEnabled(false);
        aim = rigObject->AddComponent<MultiAimConstraint>();
        aim->constrainedObject = Bone(bones::Head);
        aim->SetEnabled(false);
        target = World().CreateObject("Target");
    }
    RigBuilder* rig = nullptr;
    TwoBoneIKConstraint* ik = nullptr;
    MultiAimConstraint* aim = nullptr;
    GameObject* target = nullptr;
};

TEST_F(Rig, TwoBoneIKReachesTheTargetAndBendsTowardTheHint) {
    ik->SetEnabled(true);
    ik->target = &target->GetTransform();
    const glm::vec3 shoulder = Bone(bones::RightUpperArm)->GetPosition();
    // The goal is about 0.38 m from the shoulder and the arm is 0.54 m long, so the elbow has to
    // bend and its side can be tested.
    const glm::vec3 goal = shoulder + glm::vec3(0.05f, -0.15f, 0.35f);
    target->GetTransform().SetPosition(goal);
    GameObject* hint = World().CreateObject("Hint");
    ik->hint = &hint->GetTransform();
    struct Row {
        glm::vec3 hintOffset;
    };
    // Elbow out to the side, down, and behind: each must end on its hint's side of the limb.
    const Row rows[] = {{{0.5f, 0, 0}}, {{0, -0.5f, 0}}, {{0, 0, -0.5f}}, {{-0.3f, 0.2f, 0}}};
    for (const Row& r : rows) {
        hint->GetTransform().SetPosition(shoulder + r.hintOffset);
        StepFrames(1);
        const glm::vec3 hand = Bone(bones::RightHand)->GetPosition();
        EXPECT_LT(glm::distance(hand, goal), 1e-3f)
            << "hint " << r.hintOffset.x << "," << r.hintOffset.y << "," << r.hintOffset.z;
        const glm::vec3 axis = glm::normalize(goal - shoulder);
        // Removes the part of p that runs along the shoulder-to-goal line and leaves the sideways
        // part. Two points are on the same side of the limb when the dot product of their sideways
        // parts is positive.
        auto offAxis = [&](glm::vec3 p) {
            const glm::vec3 d = p - shoulder;
            return d - axis * glm::dot(d, axis);
        };
        const glm::vec3 elbow = Bone(bones::RightLowerArm)->GetPosition();
        EXPECT_GT(glm::dot(offAxis(elbow), offAxis(hint->GetTransform().GetPosition())), 0)
            << "elbow on the hint side for hint " << r.hintOffset.x << "," << r.hintOffset.y << ","
            << r.hintOffset.z;
        EXPECT_NEAR(glm::distance(elbow, shoulder), 0.28f, 1e-4) << "bones keep their lengths";
    }
}

TEST_F(Rig, TwoBoneIKOutOfReachWeightAndSwitchedOffBuilder) {
    ik->SetEnabled(true);
    const glm::vec3 shoulder = Bone(bones::RightUpperArm)->GetPosition();
    ik->SetTargetPose(shoulder + glm::vec3(0, 0, 3), glm::quat(1, 0, 0, 0));
    StepFrames(1);
    const glm::vec3 hand = Bone(bones::RightHand)->GetPosition();
    // Full reach is the 0.28 m upper arm plus a 0.26 m forearm; the target 3 m away cannot be met.
    EXPECT_NEAR(glm::distance(hand, shoulder), 0.54f, 1e-3) << "straight limb";
    EXPECT_GT(glm::normalize(hand - shoulder).z, 0.999f) << "pointing at the far target";

    ik->SetWeight(0);
    StepFrames(1);
    EXPECT_NEAR(Bone(bones::RightHand)->GetPosition().y, shoulder.y - 0.54f, 1e-4)
        << "weight 0 leaves the animated pose";

    // Full weight again, so that the switched-off builder is what keeps the arm in its animated
    // pose.
    ik->SetWeight(1);
    rig->SetEnabled(false);
    StepFrames(1);
    EXPECT_NEAR(Bone(bones::RightHand)->GetPosition().y, shoulder.y - 0.54f, 1e-4)
        << "a switched-off builder solves nothing";
}

TEST_F(Rig, AimTurnsTheBoneTowardTheTargetWithWeightOffsetAndNoBuildUp) {
    aim->SetEnabled(true);
    aim->SetTarget(&target->GetTransform());
    const glm::vec3 head = Bone(bones::Head)->GetPosition();
    target->GetTransform().SetPosition(head + glm::vec3(1, 0, 0));  // 90 degrees to the right
    StepFrames(3);
    EXPECT_NEAR(glm::dot(Bone(bones::Head)->Forward(), glm::vec3(1, 0, 0)), 1, 1e-4);
    // Half of the 90 degree turn is 45. Starting from last frame's result would leave the head at
    // 90, where the full-weight frames above put it, so this also catches a pose that is carried
    // over.
    aim->SetWeight(0.5f);
    StepFrames(3);
    EXPECT_NEAR(math::Angle(Bone(bones::Head)->Forward(), glm::vec3(0, 0, 1)), 45, 0.05)
        << "half weight, every frame from the animated pose, not from last frame's result";
    aim->SetWeight(1);
    // At full weight the yaw offset comes off the turn: 90 - 30 = 60 degrees.
    aim->SetOffset({0, -30, 0});
    StepFrames(1);
    EXPECT_NEAR(math::Angle(Bone(bones::Head)->Forward(), glm::vec3(0, 0, 1)), 60, 0.05);
}

TEST_F(Rig, BoneOverridesAreWrittenOverTheAnimatedPose) {
    player->Play(0, Hold(bones::LeftHand, 30));
    auto* grip = character->AddComponent<BoneOverride>();
    // The clip holds the hand at 30 and the override asks for -70, so weight 0.5 gives (30 - 70) /
    // 2 = -20.
    grip->bones.push_back({Ref<Transform>(Bone(bones::LeftHand)), {-70, 0, 0}});
    grip->weight = 0.5f;
    StepFrames(2);
    EXPECT_NEAR(PitchOf(Bone(bones::LeftHand)), -20, 0.05);
}

}  // namespace
