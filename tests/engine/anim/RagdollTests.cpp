/*
 * Tests a physics ragdoll and a set of drawn body parts, both attached to an animated character
 * and observed over stepped frames. The ragdoll tests start with kinematic bodies copying the
 * bones, hand the limbs to physics, and check pose, joints, muscle fades and the way back to
 * animation. Bodies appear once a frame has run, so the body list is changed before the first step
 * and bodies are touched after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/MannequinRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Hold;
using anim_test::PitchOf;

namespace {

// A mannequin with a ragdoll over a 20 m ground box whose top is at y = 0.
class Ragdoll : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        PhysicsWorld::Install(World());
        GameObject* ground = CreateObject("Ground");
        // The box is 1 m high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0, the level the
        // height checks measure from.
        ground->GetTransform().SetPosition(glm::vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(glm::vec3(20, 1, 20));
        ragdoll = character->AddComponent<ActiveRagdoll>();
    }
    // Lays the character out horizontally (pitch -90: face up, +90: face down) and lets go.
    void DropLying(float pitch) {
        character->GetTransform().SetPosition(glm::vec3(0, 0.4f, 0));
        character->GetTransform().SetEulerAngles(glm::vec3(pitch, 0, 0));
        // One frame in the new pose before letting go, so the bodies start their fall from the
        // lying character and not from the standing one.
        StepFrames(1);
        ragdoll->SetAnimatorEnabled(false);
        ragdoll->SetFreeFall(true, 1, 0);
        StepSeconds(3);
    }
    ActiveRagdoll* ragdoll = nullptr;
};

TEST_F(Ragdoll, BuildsJointedKinematicBodiesThatFollowTheAnimation) {
    player->Play(0, Hold(bones::RightUpperArm, -60));
    StepFrames(3);
    ASSERT_TRUE(ragdoll->IsBuilt());
    EXPECT_EQ(ragdoll->Bodies().size(), 12u);
    int joints = 0;
    for (Rigidbody* rb : ragdoll->Bodies()) {
        EXPECT_TRUE(rb->IsKinematic());
        // IsBuilt adds 0 or 1, so a joint that exists but was not built is not counted. Twelve
        // bodies joined as a tree need 11 joints.
        if (auto* j = rb->GetComponent<CharacterJoint>()) joints += j->IsBuilt();
    }
    EXPECT_EQ(joints, 11);
    Rigidbody* arm = ragdoll->BodyOf(bones::RightUpperArm);
    ASSERT_NE(arm, nullptr);
    EXPECT_LT(
        math::QuaternionAngle(arm->GetTransform().GetRotation(), Bone(bones::RightUpperArm)->GetRotation()),
        0.5f);
    EXPECT_LT(glm::distance(arm->GetTransform().GetPosition(), Bone(bones::RightUpperArm)->GetPosition()),
              1e-4f);
}

TEST_F(Ragdoll, MissingBonesFailTheBuildWithOneLine) {
    // The broken entry goes in before the first step, so the build meets a bone name that the
    // skeleton lacks.
    ragdoll->bodies = ActiveRagdoll::MannequinBodies();
    ragdoll->bodies[3].bone = "Tail";
    StepFrames(2);
    ragdoll->SetFreeFall(true);  // no-ops, not crashes or more lines
    ragdoll->RepositionRoot(RagdollLyingPose::OnBack, ~0u);
    StepFrames(1);
    EXPECT_FALSE(ragdoll->IsBuilt());
    // Three frames and two calls still leave a single error, so a failed build must not report
    // itself again every frame.
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(ragdoll->DummySkeleton(), nullptr);
}

TEST_F(Ragdoll, SettlesAndReportsBackOrFace) {
    struct Row {
        float pitch;
        RagdollLyingPose pose;
    };
    for (const Row& r : {Row{-90, RagdollLyingPose::OnBack}, Row{90, RagdollLyingPose::OnFace}}) {
        // Gives each row a fresh world and fresh fixture pointers. The pairs stay balanced: the
        // framework's SetUp is undone here, and its final TearDown undoes the last SetUp made
        // here.
        TearDown();
        SetUp();
        DropLying(r.pitch);
        EXPECT_EQ(ragdoll->LyingPose(), r.pose) << r.pitch;
        EXPECT_LT(glm::length(ragdoll->SpineLimbsVelocity()), 0.1f) << r.pitch;
        EXPECT_LT(glm::length(ragdoll->SpineLimbsAngularVelocity()), 1.0f) << r.pitch;
        const float hipsY = ragdoll->BodyOf(bones::Hips)->GetPosition().y;
        // Standing hips are at 0.95 m, so less than 0.35 means the body is down, and more than
        // 0.02 means it has not sunk into the ground.
        EXPECT_GT(hipsY, 0.02f) << r.pitch;
        EXPECT_LT(hipsY, 0.35f) << r.pitch;
        // The bones show the bodies.
        EXPECT_LT(
            glm::distance(Bone(bones::Hips)->GetPosition(), ragdoll->BodyOf(bones::Hips)->GetPosition()),
            1e-3f);
        // Both clips lie with the head ahead of the root's forward on the face, behind it on the back.
        const glm::vec3 facing = ragdoll->HipsToHeadRotation() * glm::vec3(0, 0, 1);
        // Pitch -90 points the head along -Z and +90 along +Z, yet both rows must give a facing
        // near +Z. A z of 0.9 allows about 26 degrees of error.
        EXPECT_GT(facing.z, 0.9f) << r.pitch;
    }
}

TEST_F(Ragdoll, FallWithImpactPushesEveryLimbAndSwitchesTheAnimatorOff) {
    StepFrames(1);
    ragdoll->SetAllKinematic(false);
    ragdoll->SetFreeFall(true, 1, 0.2f);
    ragdoll->SetAnimatorEnabled(false, 0.1f);
    ragdoll->FallWithImpact(0, glm::vec3(0, 0, 2), 0.4f);
    StepSeconds(0.04f);
    // The switch-off was requested with a 0.1 s delay: at 0.04 s the animator still runs, and at
    // 0.14 s it is off.
    EXPECT_TRUE(player->IsEnabled());
    StepSeconds(0.1f);
    EXPECT_FALSE(player->IsEnabled());
    StepSeconds(0.3f);
    EXPECT_GT(ragdoll->SpineLimbsVelocity().z, 1.0f);
    EXPECT_GT(ragdoll->BodyOf(bones::Head)->GetPosition().z, 0.2f);
    EXPECT_NEAR(ragdoll->MusclePower(), 0.0f, 1e-4f);
}

TEST_F(Ragdoll, JointsKeepLimbsWithinLimits) {
    StepFrames(1);
    ragdoll->SetAllKinematic(false);
    ragdoll->SetMusclePower(0);
    // A crash's push each step, as the game gives it.
    ragdoll->FallWithImpact(0, glm::vec3(1.5f, 1, -2), 0.4f);
    float worst = 0, stretch = 0;
    std::string where;
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        for (size_t b = 0; b < ragdoll->bodies.size(); ++b) {
            const RagdollBodyInfo& info = ragdoll->bodies[b];
            CharacterJoint* j = ragdoll->JointOf(info.bone);
            if (!j) continue;
            const glm::vec3 a = j->GetAngles();
            // A term is positive when its angle is out of range: with highTwist 20, a twist of 25
            // gives 5. Twist has separate low and high ends, while the swings are symmetric, hence
            // the absolute values.
            const float over = std::max({a.x - info.highTwist, info.lowTwist - a.x,
                                         std::abs(a.y) - info.swing1, std::abs(a.z) - info.swing2});
            if (over > worst) {
                worst = over;
                where = info.bone + " " + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
                        std::to_string(a.z) + " step " + std::to_string(i);
            }
            // The two anchors should coincide, so their distance tells how far the joint has been
            // pulled apart.
            stretch = std::max(stretch, glm::distance(j->WorldAnchor(), j->ConnectedWorldAnchor()));
        }
    }
    EXPECT_LT(worst, 10.0f) << where;
    EXPECT_LT(stretch, 0.05f);
}

TEST_F(Ragdoll, MuscleFadeRunsFromThePowerToTheTargetOverTheDuration) {
    struct Row {
        float from, to, duration, delay;
    };
    const Row rows[] = {{1, 0, 1.0f, 0}, {1, 0, 0.5f, 0.2f}, {0.2f, 0.9f, 0.4f, 0}, {1, 0.3f, 0, 0}};
    // The test calls the update itself and steps no world frames, so it controls how much time
    // passes.
    ragdoll->manualUpdate = true;
    const float dt = 0.02f;
    for (const Row& r : rows) {
        ragdoll->SetMusclePower(r.from);
        ragdoll->FadeMuscles(r.to, r.duration, r.delay);
        // Rounded, because a float quotient such as 0.2 / 0.02 may land just under 10 and a plain
        // cast would lose a step.
        const int delaySteps = static_cast<int>(std::lround(r.delay / dt));
        const int steps = static_cast<int>(std::lround(r.duration / dt));
        for (int i = 0; i < delaySteps; ++i) ragdoll->PhysicsStepUpdate(dt);
        if (steps > 0) {
            EXPECT_NEAR(ragdoll->MusclePower(), r.from, 1e-4f);
            for (int i = 0; i < steps / 2; ++i) ragdoll->PhysicsStepUpdate(dt);
            // A 0.5 s fade has 25 steps and half of them is 12, so a linear fade from 1 to 0
            // stands at 1 - 12/25 = 0.52. The 0.03 margin covers that odd step.
            EXPECT_NEAR(ragdoll->MusclePower(), (r.from + r.to) * 0.5f, 0.03f);
            for (int i = steps / 2; i < steps; ++i) ragdoll->PhysicsStepUpdate(dt);
        }
        EXPECT_NEAR(ragdoll->MusclePower(), r.to, 1e-4f) << r.duration;
        ragdoll->PhysicsStepUpdate(dt);
        EXPECT_NEAR(ragdoll->MusclePower(), r.to, 1e-4f) << "holds";
    }
}

TEST_F(Ragdoll, GetUpBlendEndsInTheAnimatedPoseOnTheGround) {
    DropLying(-90);
    ASSERT_FALSE(player->IsEnabled());
    // Position and pose are read before the root is turned and moved, because they are what the
    // repositioning has to match.
    const glm::vec3 lying = ragdoll->BodyOf(bones::Hips)->GetPosition();
    const RagdollLyingPose pose = ragdoll->LyingPose();
    character->GetTransform().SetRotation(ragdoll->HipsToHeadRotation());
    ragdoll->SetAnimatorEnabled(true);
    ragdoll->BlendToAnimation(0, 0.85f, 1.0f);
    ragdoll->ForceFollowAnimation(0.5f, 0.5f);
    ragdoll->RepositionRoot(pose, ~0u);
    player->Play(0, Hold(bones::RightUpperArm, -60));
    // The root stands on the ground under where the hips lay.
    const glm::vec3 rootPos = character->GetTransform().GetPosition();
    EXPECT_NEAR(rootPos.y, 0.0f, 0.02f);
    EXPECT_NEAR(rootPos.x, lying.x, 1e-3f);
    EXPECT_NEAR(rootPos.z, lying.z, 1e-3f);
    StepFrames(1);
    EXPECT_NEAR(Bone(bones::Hips)->GetPosition().y, lying.y, 0.05f);  // no jump at the start
    StepSeconds(0.5f);
    const float midY = Bone(bones::Hips)->GetPosition().y;
    // Halfway, the hips must have risen clearly but still be below their standing 0.95 m, which
    // shows a gradual blend.
    EXPECT_GT(midY, lying.y + 0.1f);
    EXPECT_LT(midY, 0.9f);
    // Another 0.52 s after the 0.5 s above takes the time just past the 1.0 s blend.
    StepSeconds(0.52f);
    EXPECT_FALSE(ragdoll->IsBlendingToAnimation());
    EXPECT_NEAR(PitchOf(Bone(bones::RightUpperArm)), -60.0f, 1.0f);
    EXPECT_LT(glm::distance(Bone(bones::Hips)->GetPosition(), rootPos + glm::vec3(0, 0.95f, 0)), 0.01f);
    EXPECT_NEAR(ragdoll->MusclePower(), 0.85f, 1e-3f);
    ragdoll->SetAllKinematic(true);
    StepFrames(2);
    EXPECT_LT(glm::distance(ragdoll->BodyOf(bones::Hips)->GetPosition(), rootPos + glm::vec3(0, 0.95f, 0)),
              0.01f);
}

class Mannequin : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        InstallRender(World());
        look = character->AddComponent<MannequinRenderer>();
    }
    MannequinRenderer* look = nullptr;
};

TEST_F(Mannequin, DrawsAPartPerBoneSizedFromTheBone) {
    StepFrames(1);
    const auto skel = Skeleton::Mannequin();
    EXPECT_EQ(look->Parts().size(), skel->bones.size() + 1);  // and the hair
    for (const BoneInfo& b : skel->bones) {
        MeshRenderer* part = look->PartOf(b.name);
        ASSERT_NE(part, nullptr) << b.name;
        EXPECT_EQ(part->GetTransform().GetParent(), Bone(b.name)) << b.name;
        // Parts of a slot use the same material object, which lets one colour change reach all of
        // them.
        EXPECT_EQ(part->GetSharedMaterial(), look->SlotMaterial(MannequinRenderer::SlotOf(b.name))) << b.name;
    }
    const Transform& thigh = look->PartOf(bones::LeftUpperLeg)->GetTransform();
    // The check takes the mesh as 2 units tall at scale 1, so a length of 0.43 + 0.07 = 0.5 needs
    // a y scale of 0.25.
    EXPECT_NEAR(thigh.GetLocalScale().y * 2, 0.43f + 0.07f, 1e-4f);
    EXPECT_NEAR(thigh.GetLocalScale().x, 0.14f, 1e-4f);
    EXPECT_LT(thigh.GetLocalPosition().y, 0);  // hangs down the bone
}

TEST_F(Mannequin, ColourSlotsChangeTheirPartsOnly) {
    StepFrames(1);
    const Color red(1, 0, 0, 1);
    ASSERT_TRUE(look->SetSlotColor("shirt", red));
    EXPECT_EQ(look->PartOf(bones::Chest)->GetSharedMaterial()->GetMainColor(), red);
    EXPECT_EQ(look->PartOf(bones::LeftUpperArm)->GetSharedMaterial()->GetMainColor(), red);
    EXPECT_EQ(look->PartOf(bones::LeftUpperLeg)->GetSharedMaterial()->GetMainColor(), look->trousersColor);
    EXPECT_EQ(look->GetSlotColor("shirt"), red);
    EXPECT_FALSE(look->SetSlotColor("hat", red));
    EXPECT_TRUE(Logged("no colour slot hat"));
}

TEST_F(Mannequin, NoBonesLogsOnce) {
    GameObject* empty = CreateObject("Empty");
    auto* r = empty->AddComponent<MannequinRenderer>();
    // A second frame is stepped to catch an error that repeats.
    StepFrames(2);
    EXPECT_FALSE(r->IsBuilt());
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
