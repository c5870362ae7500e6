/*
 * Pins how the character animator maps gameplay calls to states on its animation layers:
 * locomotion, weapon sets, jumps, hits, getting up and vehicle sequences. A test starts with an
 * animator built from the content data, calls a setter, steps frames where time matters and reads
 * the current state of one layer. Sequences advance only while frames are stepped, so listeners,
 * speed and vehicle data have to be in place before one is started. A derived fixture records the
 * door cues and the order of states on the vehicle layer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/characters/PresentationTestSupport.h"
#include "tests/support/WorldFixture.h"

using presentation_test::AddAnimator;
using presentation_test::Clip;
using presentation_test::ContentAnimationData;
using presentation_test::Current;

namespace {

constexpr int kMove = AnimationHelper::MOVEMENT_LAYER;
constexpr int kAttack = AnimationHelper::ATTACKING_LAYER;
constexpr int kHit = AnimationHelper::HIT_LAYER;
constexpr int kVehicle = AnimationHelper::VEHICLE_LAYER;
constexpr int kFiring = AnimationHelper::FIRING_LAYER;

class AnimatorTest : public gridtown::testing::WorldFixture {
protected:
    CharacterAnimator* animator = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        animator = AddAnimator(*CreateObject("Mannequin"), ContentAnimationData());
    }

    std::shared_ptr<WeaponAnimationData> Gun(const std::string& forwardOverride) {
        auto set = std::make_shared<WeaponAnimationData>();
        set->AttackClips = {"anim/rifle/shot", "", ""};
        set->RechargeClip = "anim/rifle/reload";
        set->AimClip = "anim/rifle/aim";
        set->AimIdleClip = "anim/rifle/aim_idle";
        // With an empty name the set carries no override at all, which lets a test see whether an
        // earlier gun's override survives.
        if (!forwardOverride.empty()) {
            MovementOverrideClip o;
            o.Type = AnimationMovementMapping::FORWARD;
            o.Clip = forwardOverride;
            set->MovementOverrideClips.push_back(o);
        }
        return set;
    }
    std::shared_ptr<MeleeAnimationData> Hands() {
        return engine::LoadAsset<MeleeAnimationData>("data/weapons/HandsAnimation.json");
    }
    std::shared_ptr<engine::AnimationClip> MoveChildClip(AnimationMovementMapping m) {
        // The mixer's children are in enum order, so the enum value is the index. Reading the live
        // mixer shows the clip in use, overrides included.
        return animator->MoveState()->Children()[static_cast<size_t>(m)]->Clip();
    }
    // Steps frames until the predicate holds; false after the limit.
    bool StepUntil(const std::function<bool()>& done, int limit = 1000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default limit of 1000 frames is 20 s of game time, and the last step is still followed
        // by a check.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
};

TEST_F(AnimatorTest, SetUpBuildsTheLayersFromTheData) {
    engine::AnimationPlayer* player = animator->Player();
    ASSERT_NE(player, nullptr);
    EXPECT_GE(player->LayerCount(), 6);
    ASSERT_TRUE(animator->MoveState() && animator->MoveState()->IsMixer());
    EXPECT_EQ(animator->MoveState()->LayerIndex(), kMove);
    EXPECT_EQ(animator->MoveMeleeState()->LayerIndex(), kAttack);
    EXPECT_EQ(animator->OriginalMoveClips().size(), 5u);
    // The hit layer is additive and starts silent; it adds nothing to the pose until a hit gives
    // it a weight.
    EXPECT_FLOAT_EQ(player->LayerWeight(kHit), 0);
    EXPECT_TRUE(player->GetLayer(kHit)->IsAdditive());
    // The first vehicle profile gathered is the motorbike's.
    ASSERT_TRUE(animator->EnterVehicleState());
    EXPECT_EQ(animator->EnterVehicleState()->Clip(), Clip("anim/character/bike_enter"));
    ASSERT_TRUE(animator->HijackState());
}

TEST_F(AnimatorTest, MeleeRestoresLocomotionButAFirearmAfterAFirearmDoesNot) {
    // Taken before any weapon is set, because the first gun below replaces this clip.
    const auto original = MoveChildClip(AnimationMovementMapping::FORWARD);
    animator->InitializeWeaponAnim(false, Gun("anim/character/walk_forward").get());
    EXPECT_EQ(MoveChildClip(AnimationMovementMapping::FORWARD), Clip("anim/character/walk_forward"));
    EXPECT_EQ(animator->Player()->GetLayer(kFiring)->Mask(), animator->upperMask);

    // This set overrides nothing, and going from firearm to firearm does not put the original
    // clips back, so the first gun's walk stays in the mixer.
    animator->InitializeWeaponAnim(false, Gun("").get());
    EXPECT_EQ(MoveChildClip(AnimationMovementMapping::FORWARD), Clip("anim/character/walk_forward"));

    animator->InitializeWeaponAnim(true, Hands().get());
    EXPECT_EQ(MoveChildClip(AnimationMovementMapping::FORWARD), original);
    // In melee the attack layer carries locomotion too, through the melee mixer, and it has no
    // mask, whereas the firing layer was limited to the upper body for the gun.
    EXPECT_EQ(animator->Player()->GetLayer(kAttack)->Mask(), nullptr);
    EXPECT_TRUE(animator->isMelee);

    // The bat's forward override lands on the melee mixer, never on the move mixer.
    animator->InitializeWeaponAnim(
        true, engine::LoadAsset<MeleeAnimationData>("data/weapons/BaseballBatAnimation.json").get());
    EXPECT_EQ(animator->MoveMeleeState()->Children()[1]->Clip(), Clip("anim/bat/walk_forward"));
    EXPECT_EQ(MoveChildClip(AnimationMovementMapping::FORWARD), original);
    // Attack slots count from 0, so slot 2 holds the third swing.
    EXPECT_EQ(animator->MeleeAttackState(2)->Clip(), Clip("anim/bat/swing_3"));
}

TEST_F(AnimatorTest, MeleeChainReturnsToTheMixerAtEightTenths) {
    animator->InitializeWeaponAnim(true, Hands().get());
    StepFrames(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        animator->SetAttackValue(true, i);
        auto slot = animator->MeleeAttackState(i);
        ASSERT_TRUE(slot);
        EXPECT_EQ(Current(*animator, kAttack), slot);
        EXPECT_EQ(animator->CurrentAttackState(), slot);
        EXPECT_FLOAT_EQ(slot->Speed(), 1.2f);
        // Holds the slot's time as last seen while it was still current. Together with the time
        // after the switch it shows that the change came in the very frame that crossed 0.8: below
        // it before, at or above it after.
        float before = 0;
        ASSERT_TRUE(StepUntil([&] {
            if (Current(*animator, kAttack) != slot) return true;
            before = slot->NormalizedTime();
            return false;
        }));
        EXPECT_EQ(Current(*animator, kAttack), animator->MoveMeleeState());
        EXPECT_LT(before, 0.8f);
        EXPECT_GE(slot->NormalizedTime(), 0.8f);
    }
    // A release asks for nothing.
    animator->SetAttackValue(false, 0);
    EXPECT_EQ(Current(*animator, kAttack), animator->MoveMeleeState());
}

TEST_F(AnimatorTest, JumpStagesFollowTheTableAndTheSprintFlag) {
    struct Case {
        JumpStage stage;
        bool sprint;
        const char* clip;
        float time;  // expected normalised time for t = 0.5 on a fresh state
    };
    // A start time of -1 means that the time is not checked. The launch plays only the first 0.216
    // of its clip, so t = 0.5 lands at 0.108, while the air clip uses t as it is and lands at 0.5.
    const Case cases[] = {
        {JumpStage::START, false, "anim/character/jump_launch", 0.5f * 0.216f},
        {JumpStage::START, true, "anim/character/run_jump_launch", 0.5f * 0.216f},
        {JumpStage::AIR, false, "anim/character/jump_air", 0.5f},
        {JumpStage::FALLING, false, "anim/character/falling", -1},
        {JumpStage::LAND, false, "anim/character/jump_land", -1},
        {JumpStage::LAND, true, "anim/character/run_jump_land", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip));
        // Rebuilding by hand gives each row an animator that has played nothing, so neither a
        // state nor its time carries over. The framework's own final TearDown then pairs with the
        // last SetUp.
        TearDown();
        SetUp();
        // The flag is set directly because SetSprintValue would also start the sprint state on the
        // same layer.
        animator->onSprint = c.sprint;
        animator->UpdateJumpValue(c.stage, 0.5f);
        auto s = Current(*animator, kMove);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Clip(), Clip(c.clip));
        if (c.time >= 0) EXPECT_NEAR(s->NormalizedTime(), c.time, 1e-5f);
    }
    // NONE starts nothing.
    TearDown();
    SetUp();
    animator->UpdateJumpValue(JumpStage::NONE, 0.5f);
    // The rebuilt animator has played nothing on this layer yet, so null shows that NONE did not
    // start a state.
    EXPECT_EQ(Current(*animator, kMove), nullptr);
}

TEST_F(AnimatorTest, GroundWaitsForTheLaunchAndSprintPicksTheRunningJump) {
    animator->SetSprintValue(true);
    EXPECT_EQ(Current(*animator, kMove), animator->SprintState());
    animator->UpdateJumpValue(JumpStage::START, 0);
    EXPECT_EQ(Current(*animator, kMove)->Clip(), Clip("anim/character/run_jump_launch"));
    // If ground contact won here, a jump would be cut back to locomotion before it had left the
    // floor.
    animator->SetGroundValue(true);  // the launch is playing
    EXPECT_EQ(Current(*animator, kMove)->Clip(), Clip("anim/character/run_jump_launch"));
    animator->UpdateJumpValue(JumpStage::AIR, 0);
    StepSeconds(1);  // the launch has faded out and stopped
    animator->SetGroundValue(true);
    EXPECT_EQ(Current(*animator, kMove), animator->MoveState());
}

TEST_F(AnimatorTest, BlendEasesAtFivePerSecondAndScalesTheMixerSpeed) {
    StepFrames(1);
    animator->SetMoveBlendValue(1, -1, 1);
    // One call moves the parameter by 5 per second times the 0.02 s frame. From 0 it gets to 0.1
    // and -0.1, not straight to the targets 1 and -1.
    const float step = 5 * 0.02f;
    EXPECT_NEAR(animator->MoveState()->Parameter().x, step, 1e-5f);
    EXPECT_NEAR(animator->MoveState()->Parameter().y, -step, 1e-5f);
    // Both mixers get the same blend, so changing between armed and melee movement does not jump
    // to another direction.
    EXPECT_EQ(animator->MoveMeleeState()->Parameter(), animator->MoveState()->Parameter());
    // The third argument sets the playback speed at once, without easing: 0 gives 0.8 and 1 gives
    // 1.3. The call with 5 below stays at 1.3, so larger values are clamped.
    EXPECT_FLOAT_EQ(animator->MoveState()->Speed(), 1.3f);
    animator->SetMoveBlendValue(0, 0, 0);
    EXPECT_FLOAT_EQ(animator->MoveState()->Speed(), 0.8f);
    animator->SetMoveBlendValue(0, 0, 5);
    EXPECT_FLOAT_EQ(animator->MoveState()->Speed(), 1.3f);
}

TEST_F(AnimatorTest, HitSetsTheLayerWeightAndRestartsTheClip) {
    animator->SetHitTrigger(0.8f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(kHit), 0.8f);
    ASSERT_EQ(Current(*animator, kHit), animator->HitState());
    EXPECT_FLOAT_EQ(animator->HitState()->Speed(), 1.5f);
    StepFrames(5);
    EXPECT_GT(animator->HitState()->NormalizedTime(), 0);
    // A second hit while the first still plays replaces the weight, even with a smaller one, and
    // rewinds the clip so that the new hit is seen from its start.
    animator->SetHitTrigger(0.6f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(kHit), 0.6f);
    EXPECT_FLOAT_EQ(animator->HitState()->NormalizedTime(), 0);
    StepSeconds(2);
    // The weight outlasts the clip; two seconds later it still has the value of the last hit.
    EXPECT_FLOAT_EQ(animator->LayerWeight(kHit), 0.6f);
}

TEST_F(AnimatorTest, RaisedFirearmHoldsAimIdleWithoutRestartingIt) {
    animator->InitializeWeaponAnim(false, Gun("").get());
    animator->UpdateLayerWeight(kAttack, 0);
    animator->SetIdleWeaponValue(true);
    auto idle = animator->AimIdleState();
    ASSERT_EQ(Current(*animator, kAttack), idle);
    StepFrames(10);
    const float t = idle->NormalizedTime();
    // The same request again must leave the clip running. A caller that repeats it every frame
    // would otherwise freeze the pose on its first frame.
    animator->SetIdleWeaponValue(true);
    EXPECT_FLOAT_EQ(idle->NormalizedTime(), t);
    animator->SetIdleWeaponValue(false);
    EXPECT_EQ(Current(*animator, kAttack), animator->AimState());
    animator->SetRechargeValue(true);
    EXPECT_EQ(Current(*animator, kAttack), animator->RechargeState());
    animator->SetIdleWeaponValue(false);  // a reload is not interrupted by the aim
    EXPECT_EQ(Current(*animator, kAttack), animator->RechargeState());
    animator->SetAttackValue(true, 0);
    // A firearm's shot plays on the firing layer, whereas a melee swing goes to the attack layer.
    EXPECT_EQ(Current(*animator, kFiring), animator->WeaponAttackState());
}

TEST_F(AnimatorTest, GetUpIgnoresMovementUntilTheClipEnds) {
    StepFrames(1);
    animator->PlayGetUp(true);
    // The flag is also the lock: while it is set the movement calls below are ignored, and the end
    // of the clip clears it.
    EXPECT_TRUE(animator->IsRagdoll);
    EXPECT_EQ(Current(*animator, kMove), animator->GetUpFaceState());
    animator->SetMoveBlendValue(1, 1, 1);
    animator->SetGroundValue(true);
    animator->SetSprintValue(true);
    animator->UpdateJumpValue(JumpStage::FALLING, 0);
    // In the blend test a single such call moved the parameter by 0.1, so an exact zero shows that
    // the call was dropped and not just eased.
    EXPECT_EQ(animator->MoveState()->Parameter(), glm::vec2(0));
    EXPECT_EQ(Current(*animator, kMove), animator->GetUpFaceState());
    ASSERT_TRUE(StepUntil([&] { return !animator->IsRagdoll; }));
    // The lock is lifted only when the clip has fully played, not when it begins to fade.
    EXPECT_GE(animator->GetUpFaceState()->NormalizedTime(), 1.0f);
    animator->SetGroundValue(true);
    EXPECT_EQ(Current(*animator, kMove), animator->MoveState());
    // A second get-up still ends, though the clip holds its last pose.
    animator->PlayGetUp(false);
    EXPECT_EQ(Current(*animator, kMove), animator->GetUpBackState());
    EXPECT_TRUE(StepUntil([&] { return !animator->IsRagdoll; }));
}

// One audio cue as the listener saw it; the time is -1 when the vehicle layer had no current
// state.
struct Cue {
    CharacterAnimationAudio cue;
    float at;  // normalised time of the state then playing on the vehicle layer
};

// Adds a record of cues and states to the animator fixture. The two lists belong to the fixture
// and not to the animator, so a test that rebuilds the animator has to clear them itself.
class VehicleSequenceTest : public AnimatorTest {
protected:
    std::vector<Cue> cues;
    // The vehicle layer's states in the order they became current.
    std::vector<engine::AnimationStatePtr> chain;

    void Watch() {
        // The time is read inside the callback because the state moves on with the next frame. The
        // listener hangs on this animator, so Watch must be called again after a rebuild.
        animator->OnTriggerCharacterAudio.Add([this](CharacterAnimationAudio c) {
            auto s = Current(*animator, kVehicle);
            cues.push_back({c, s ? s->NormalizedTime() : -1});
        });
    }
    void Run(float seconds) {
        // The layer is sampled before each step and a state is added only when it differs from the
        // last one. A state that returns later is therefore listed again, which is how a resumed
        // entry shows up.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            auto s = Current(*animator, kVehicle);
            if (s && (chain.empty() || chain.back() != s)) chain.push_back(s);
            StepFrames(1);
        }
    }
};

// The speeds the entry graphics give a car with a 2 s interaction, and the city bike's 1.2 s.
constexpr float kCarEnterSpeed = 5.5f, kCarExitSpeed = 5.83f, kBikeEnterSpeed = 5.0f;

TEST_F(VehicleSequenceTest, CarEntryOpensAndClosesTheDoorThenDrives) {
    // SetUp leaves the motorbike's clips in place, so the car's have to be gathered before its
    // sequence starts.
    animator->GatherVehicleData(VehicleType::CAR);
    animator->SetSpeedMultiplier(kCarEnterSpeed);
    Watch();
    animator->PlayEnterSequence(false);
    Run(3);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].cue, CharacterAnimationAudio::OPEN_DOOR);
    // The tolerance allows for the cue being raised by the first frame that reaches the mark,
    // which can lie a little past it.
    EXPECT_NEAR(cues[0].at, 0.2f, 0.02f);
    EXPECT_EQ(cues[1].cue, CharacterAnimationAudio::CLOSE_DOOR);
    EXPECT_NEAR(cues[1].at, 0.8f, 0.02f);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], animator->EnterVehicleState());
    EXPECT_EQ(chain[1], animator->DrivingState());
    // The cue events are gone from the state after the run, so playing the same state again does
    // not raise them twice.
    EXPECT_EQ(animator->EnterVehicleState()->EventCount(), 0u);

    // The exit: door cues at 0.05 and 0.8, then locomotion on layer 0.
    cues.clear();
    animator->SetSpeedMultiplier(kCarExitSpeed);
    // Runs on the animator that has just reached driving, so the exit is tested from the state an
    // entry leaves behind.
    animator->PlayExitSequence();
    Run(2.5f);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].cue, CharacterAnimationAudio::OPEN_DOOR);
    EXPECT_NEAR(cues[0].at, 0.05f, 0.02f);
    EXPECT_NEAR(cues[1].at, 0.8f, 0.02f);
    EXPECT_EQ(Current(*animator, kMove), animator->MoveState());
}

TEST_F(VehicleSequenceTest, CarHijackResumesTheEntryAndClosesTheDoorAtItsEnd) {
    animator->GatherVehicleData(VehicleType::CAR);
    animator->SetSpeedMultiplier(kCarEnterSpeed);
    Watch();
    animator->PlayEnterSequence(true);
    // Stays -1 if the third state is not reached, which would fail the range check below.
    float resumedFrom = -1;
    // The same sampling as in Run, over 250 frames or 5 s, written out so that the entry's time
    // can be taken at the moment it returns as the third state.
    for (int i = 0; i < 250; ++i) {
        auto s = Current(*animator, kVehicle);
        if (s && (chain.empty() || chain.back() != s)) {
            chain.push_back(s);
            if (chain.size() == 3) resumedFrom = s->NormalizedTime();
        }
        StepFrames(1);
    }
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], animator->EnterVehicleState());
    EXPECT_EQ(chain[1], animator->HijackState());
    EXPECT_EQ(chain[2], animator->EnterVehicleState());
    EXPECT_EQ(chain[3], animator->DrivingState());
    // Seen one frame after the resume.
    EXPECT_GE(resumedFrom, 0.3f);
    // One frame of 0.02 s at speed 5.5 over the 11 s clip advances it by 0.01, so the entry must
    // be seen between 0.3 and 0.31. The last term allows for rounding.
    EXPECT_LE(resumedFrom, 0.3f + 0.02f * kCarEnterSpeed / 11.0f + 1e-4f);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].cue, CharacterAnimationAudio::OPEN_DOOR);
    EXPECT_NEAR(cues[0].at, 0.2f, 0.02f);
    // The time is left unchecked because it would be that of the driving state, which is already
    // current when this cue is raised.
    EXPECT_EQ(cues[1].cue, CharacterAnimationAudio::CLOSE_DOOR);
    // Raised when the resumed entry ended, after the cross-fade to driving.
    EXPECT_EQ(Current(*animator, kVehicle), animator->DrivingState());
}

TEST_F(VehicleSequenceTest, BikeEntriesRaiseNoDoorCues) {
    for (bool hijack : {false, true}) {
        SCOPED_TRACE(hijack);
        // Each pass needs an animator without a sequence behind it. No vehicle data is gathered,
        // since the motorbike's profile is the one that SetUp leaves in place.
        TearDown();
        SetUp();
        cues.clear();
        chain.clear();
        animator->SetSpeedMultiplier(kBikeEnterSpeed);
        Watch();
        animator->PlayEnterSequence(hijack);
        // After the hijack (0.8 s) the entry keeps the enter state's own speed: 0.9 of the 6 s
        // clip at 1.
        Run(7);
        EXPECT_TRUE(cues.empty());
        // The states are enter and driving, with the hijack in front when there is one. That
        // longer way takes 0.8 s plus 0.9 of 6 s, or 6.2 s in all, so the 7 s run reaches driving.
        ASSERT_EQ(chain.size(), hijack ? 3u : 2u);
        if (hijack) EXPECT_EQ(chain[0], animator->HijackState());
        EXPECT_EQ(chain.back(), animator->DrivingState());
    }
}

TEST_F(VehicleSequenceTest, MissingProfileLogsKeepsOldClipsAndSkipsSequences) {
    auto enterBefore = animator->EnterVehicleState()->Clip();
    // Has a movement mixer but no vehicle profile, so the lookup for a car must come up empty.
    auto partial = std::make_shared<CharacterAnimationData>();
    partial->MoveMixer = "anim/character/move_mixer";
    animator->data = partial;
    // Emptied first so that the message found below can come only from this one call.
    ClearLog();
    animator->GatherVehicleData(VehicleType::CAR);
    EXPECT_TRUE(Logged("cannot found profile!"));
    // A failed lookup leaves the states as they were, so the character still has usable clips.
    EXPECT_EQ(animator->EnterVehicleState()->Clip(), enterBefore);

    // A character with no profile at all has no vehicle states: the sequences do nothing.
    TearDown();
    SetUp();
    auto bare = std::make_shared<CharacterAnimationData>();
    bare->MoveMixer = "anim/character/move_mixer";
    // The vehicle states are made when the animator is set up, so a second one is built from the
    // bare data; swapping the data on the first would leave it with its old states.
    animator = AddAnimator(*CreateObject("Bare"), bare);
    EXPECT_FALSE(animator->EnterVehicleState());
    // Each of the three calls needs a vehicle state that does not exist here. They have to return
    // quietly and start nothing on the layer.
    animator->PlayEnterSequence(true);
    animator->PlayExitSequence();
    animator->PlayAccelerate(true);
    StepFrames(5);
    EXPECT_EQ(Current(*animator, kVehicle), nullptr);
}

TEST_F(AnimatorTest, LayerWeightsAreSetAtOnceAndOutOfRangeIsIgnored) {
    animator->SetTargetLayerWeight(4, 0.25f);
    // Read back without stepping a frame: despite the word target, the weight does not ease
    // towards its value.
    EXPECT_FLOAT_EQ(animator->LayerWeight(4), 0.25f);
    animator->UpdateLayerWeight(7, 0.5f);
    // Writing to a layer that does not exist is dropped, and reading one gives 0, for an index too
    // high as well as for a negative one.
    EXPECT_FLOAT_EQ(animator->LayerWeight(7), 0);
    EXPECT_FLOAT_EQ(animator->LayerWeight(-1), 0);
}

}  // namespace
