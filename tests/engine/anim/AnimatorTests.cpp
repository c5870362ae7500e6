/*
 * Runs Animator and LegacyAnimation on the fixture's mannequin, where parameters or clip names go
 * in, frames are stepped, and the current state or a bone's rotation is read back. The Animator
 * tests share a small controller built in code, while the legacy test adds constant clips by name.
 * Frames last 0.02 s, so the frame counts translate directly into fade times.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LegacyAnimation.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Hold;
using anim_test::PitchOf;

namespace {

class AnimatorTest : public AnimFixture {
protected:
    std::shared_ptr<AnimatorController> Controller() {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"Moving", AnimatorParameterType::Bool, 0},
                         {"Jump", AnimatorParameterType::Trigger, 0},
                         {"Speed", AnimatorParameterType::Float, 0}};
        AnimatorLayerDef base;
        base.name = "Base";
        // Idle and Jump name a clip, while Move names a mixer and the parameter that feeds it,
        // Speed.
        base.states = {{"Idle", "anim/character/idle", "", "", "", 1, ""},
                       {"Move", "", "anim/character/move_mixer", "", "Speed", 1, ""},
                       {"Jump", "anim/character/jump_launch", "", "", "", 1, ""}};
        // Moving switches between Idle and Move in both directions. "Any" lets Jump start from
        // whichever state is current, and the way back to Idle has no condition, so only the exit
        // time releases it.
        base.transitions = {
            {"Idle", "Move", 0.1f, false, 1, false, {{"Moving", AnimatorConditionMode::If, 0}}},
            {"Move", "Idle", 0.1f, false, 1, false, {{"Moving", AnimatorConditionMode::IfNot, 0}}},
            {"Any", "Jump", 0.05f, false, 1, false, {{"Jump", AnimatorConditionMode::If, 0}}},
            {"Jump", "Idle", 0.1f, true, 1, false, {}}};
        c->layers = {base};
        return c;
    }
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreUsedUp) {
    auto* a = character->AddComponent<Animator>();
    a->SetController(Controller());
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    a->SetBool("Moving", true);
    a->SetFloat("Speed", 1);
    StepFrames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Move");
    // The 0.1 s fade spans five frames, so after one frame the name is already the target's while
    // the blend is still running.
    EXPECT_TRUE(a->IsInTransition());
    a->SetTrigger("Jump");
    StepFrames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Jump");
    EXPECT_FALSE(a->GetBool("Jump")) << "the transition used the trigger";
    // Cleared before the jump ends; otherwise Idle would lead straight on to Move and the last
    // state check could miss it.
    a->SetBool("Moving", false);
    StepFrames(10);
    EXPECT_EQ(a->GetCurrentStateName(), "Jump") << "waits for its exit time";
    StepFrames(15);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");

    a->SetLayerWeight(0, 0.3f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 0.3f);
    EXPECT_FALSE(a->Play("Nowhere"));
    a->SetFloat("Missing", 1);
    a->SetFloat("Missing", 2);
    EXPECT_EQ(Errors().size(), 1u) << "unknown state logged; unknown parameter is a warning";
}

TEST_F(AnimatorTest, SwitchingTheAnimatorOffHoldsThePose) {
    auto* a = character->AddComponent<Animator>();
    a->SetController(Controller());
    a->SetBool("Moving", true);
    a->SetFloat("Speed", 1);
    StepFrames(10);
    // Taken while Move is driving the legs, so a further pose write would show up in the exact
    // comparison below.
    const glm::quat held = Bone(bones::LeftUpperLeg)->GetLocalRotation();
    a->SetEnabled(false);
    StepFrames(7);
    EXPECT_EQ(Bone(bones::LeftUpperLeg)->GetLocalRotation(), held);
}

TEST_F(AnimatorTest, LegacyAnimationPlaysAndCrossFadesByName) {
    auto* legacy = character->AddComponent<LegacyAnimation>();
    // Both clips hold a constant angle, so the measured pitch depends on the blend weights alone.
    legacy->AddClip(Hold(bones::Spine, 10), "_idle");
    legacy->AddClip(Hold(bones::Spine, 30), "_forward");
    EXPECT_TRUE(legacy->Play("_idle"));
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 10, 0.05);
    EXPECT_TRUE(legacy->CrossFade("_forward", 0.2f));
    // Five frames are 0.1 s, half of the 0.2 s fade, so the pitch is midway between 10 and 30.
    StepFrames(5);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 20, 0.1);
    // Brings the total to 0.3 s, past the end of the fade, by which time the outgoing clip has
    // stopped.
    StepFrames(10);
    EXPECT_TRUE(legacy->IsPlaying("_forward"));
    EXPECT_FALSE(legacy->IsPlaying("_idle"));
    EXPECT_FALSE(legacy->Play("_left"));
    legacy->Stop();
    EXPECT_FALSE(legacy->IsPlaying());
}

}  // namespace
