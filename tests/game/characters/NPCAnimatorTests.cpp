/*
 * Checks which clip an NPC's animator plays, on which layer, and when it stops. The fixture builds
 * an NPC object holding a fake control entity, with a child model that has the skeleton, the
 * animation player and the animator under test. Tests call the animator and read back its reaction
 * state or its action state, which are kept apart. Door notices run the other way: the control
 * entity raises them and the animator turns them into audio events.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/INPCControlEntity.h"
#include "game/characters/NPCAnimator.h"
#include "tests/game/characters/PresentationTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace presentation_test {

// The passenger logic of an NPC, reduced to its door notices.
class FakeControlEntity : public engine::Component, public INPCControlEntity {
    GT_TYPE(FakeControlEntity, engine::Component)
public:
    // Public so that a test can raise them. The getters return these same objects, so their
    // handler counts show what the animator has subscribed.
    engine::Event<> enter, close;
    engine::Event<>& OnEnterEntityEvt() override { return enter; }
    engine::Event<>& OnCloseEntityEvt() override { return close; }
};

}  // namespace presentation_test

// Stands outside the namespace, so the class is named in full.
GT_DEFINE_TYPE(presentation_test::FakeControlEntity, "presentation_test::FakeControlEntity") {}

namespace {

using presentation_test::Clip;
using presentation_test::ContentAnimationData;
using presentation_test::Current;
using presentation_test::FakeControlEntity;

constexpr int kOther = AnimationHelper::OTHER_LAYER;

class NPCAnimatorTest : public gridtown::testing::WorldFixture {
protected:
    // Neither pointer owns its object; both belong to the world. After the animator is destroyed
    // only control may still be used.
    FakeControlEntity* control = nullptr;
    NPCAnimator* animator = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        // The batch lives to the end of SetUp, so the animator receives its data, masks and
        // reactions while the batch is still open.
        engine::CreationBatch batch(World());
        engine::GameObject* npc = CreateObject("Npc");
        control = npc->AddComponent<FakeControlEntity>();
        engine::GameObject* model = CreateObject("Model");
        // The control entity sits on the parent object and is not handed to the animator here; the
        // door test expects the animator to have found it.
        model->GetTransform().SetParent(&npc->GetTransform(), false);
        engine::BuildSkeleton(*model, *engine::Skeleton::Mannequin());
        model->AddComponent<engine::AnimationPlayer>();
        animator = model->AddComponent<NPCAnimator>();
        animator->data = ContentAnimationData();
        animator->upperMask = engine::AvatarMask::UpperBody();
        animator->hitMask = engine::AvatarMask::Hit();
        auto reactions = std::make_shared<ReactionAnimAsset>();
        // MINOR has a different clip for each sex, so a wrong choice shows. EXTREME has an empty
        // clip list and MILD is absent, which gives the two cases that play nothing.
        reactions->MaleProfile = {{ReactionType::MINOR, {"anim/character/flee"}},
                                  {ReactionType::EXTREME, {}}};
        reactions->FemaleProfile = {{ReactionType::MINOR, {"anim/character/hit_back"}}};
        animator->_reactionProfile = reactions;
    }
};

TEST_F(NPCAnimatorTest, SetsUpTheCharacterLayersButNotTheVehicleLayer) {
    EXPECT_TRUE(animator->MoveState());
    EXPECT_TRUE(animator->HitState());
    EXPECT_FALSE(animator->EnterVehicleState());
    EXPECT_FALSE(animator->DrivingState());
    EXPECT_FALSE(animator->HijackState());
}

TEST_F(NPCAnimatorTest, AReactionPlaysByLevelAndSexAndStopsAtNinetyPercent) {
    struct Case {
        ReactionType type;
        bool female;
        const char* clip;
    };
    for (const Case& c : {Case{ReactionType::MINOR, false, "anim/character/flee"},
                          Case{ReactionType::MINOR, true, "anim/character/hit_back"}}) {
        SCOPED_TRACE(c.clip);
        animator->PlayReaction(c.type, c.female);
        engine::AnimationStatePtr s = animator->ReactionState();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Clip(), Clip(c.clip));
        EXPECT_EQ(Current(*animator, kOther), s);
        EXPECT_EQ(s->LayerIndex(), kOther);
        const float length = s->Length();
        // 80% of the clip is still before the stop at 90%; the next 20% carries it past that
        // point.
        StepSeconds(length * 0.8f);
        EXPECT_TRUE(s->IsPlaying());
        StepSeconds(length * 0.2f);
        EXPECT_FALSE(s->IsPlaying());
    }
}

TEST_F(NPCAnimatorTest, AReplayedReactionKeepsOnePendingStop) {
    animator->PlayReaction(ReactionType::MINOR, false);
    engine::AnimationStatePtr s = animator->ReactionState();
    ASSERT_TRUE(s);
    // Lets the first reaction get under way, so the replays hit a state that is already playing.
    StepFrames(2);
    animator->PlayReaction(ReactionType::MINOR, false);
    animator->PlayReaction(ReactionType::MINOR, false);
    EXPECT_EQ(animator->ReactionState(), s);
    // Three plays share one state. If each added its own stop, the count would be 3.
    EXPECT_EQ(s->EventCount(), 1u);
}

TEST_F(NPCAnimatorTest, AReactionWithoutClipsPlaysNothing) {
    animator->PlayReaction(ReactionType::EXTREME, false);  // a profile with no clips
    animator->PlayReaction(ReactionType::MILD, true);      // no profile of that level
    EXPECT_FALSE(animator->ReactionState());
    EXPECT_FALSE(Current(*animator, kOther));
    // A missing profile asset is treated like a missing level.
    animator->_reactionProfile = nullptr;
    animator->PlayReaction(ReactionType::MINOR, false);
    EXPECT_FALSE(animator->ReactionState());
}

TEST_F(NPCAnimatorTest, ActionCommandsPlayOnTheirLayerAndEaseTheirTime) {
    StepFrames(1);
    // With -1 as the last argument the clip starts at 0. The dance below passes 0.5 instead and is
    // eased toward it by one step.
    animator->PlayActionCommand("anim/character/pushups", kOther, 0.2f, -1);
    engine::AnimationStatePtr s = animator->ActionCommandState();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Clip(), Clip("anim/character/pushups"));
    EXPECT_EQ(s->LayerIndex(), kOther);
    EXPECT_FLOAT_EQ(s->NormalizedTime(), 0);

    // One step toward the target at 10 per second, not a jump to it.
    const float step = 10 * engine::Time::DeltaTime();
    animator->UpdateActionCommandTime(0.9f);
    // With a frame of 0.02 s the step is 0.2, so the time reaches 0.2 and not 0.9. The min covers
    // a frame so long that one step would pass the target.
    EXPECT_NEAR(s->NormalizedTime(), std::min(0.9f, step), 1e-5f);

    animator->PlayActionCommand("anim/character/dance_1", AnimationHelper::MOVEMENT_LAYER, 0.1f, 0.5f);
    engine::AnimationStatePtr dance = animator->ActionCommandState();
    ASSERT_TRUE(dance);
    EXPECT_EQ(dance->LayerIndex(), AnimationHelper::MOVEMENT_LAYER);
    EXPECT_NEAR(dance->NormalizedTime(), std::min(0.5f, step), 1e-5f);

    // Acts on the latest command, here the dance.
    animator->StopActionCommand();
    EXPECT_FALSE(dance->IsPlaying());
}

TEST_F(NPCAnimatorTest, CrowdStatesAndArguingUseTheOtherLayer) {
    animator->PlayCrowdState("anim/character/crowd_idle_cheer");
    ASSERT_TRUE(animator->ActionCommandState());
    EXPECT_EQ(animator->ActionCommandState()->Clip(), Clip("anim/character/crowd_idle_cheer"));
    EXPECT_EQ(Current(*animator, kOther), animator->ActionCommandState());

    // Arguing uses the same action state as the crowd clip and so replaces it.
    animator->PlayArgue();
    ASSERT_TRUE(animator->ActionCommandState());
    EXPECT_EQ(animator->ActionCommandState()->Clip(), Clip(animator->data->ArgueClip));
    EXPECT_EQ(Current(*animator, kOther), animator->ActionCommandState());
    // Gives the layer time to fade in before its weight is expected to be full.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(animator->LayerWeight(kOther), 1);
}

TEST_F(NPCAnimatorTest, WithoutAnActionStateTimeAndStopDoNothing) {
    animator->UpdateActionCommandTime(0.5f);
    animator->StopActionCommand();
    // A command for layer 9 leaves no action state behind.
    animator->PlayActionCommand("anim/character/pushups", 9, 0.2f, -1);
    EXPECT_FALSE(animator->ActionCommandState());
}

TEST_F(NPCAnimatorTest, DoorNoticesOfThePassengerLogicBecomeDoorSoundsUntilDestroyed) {
    // The fake has two base classes, so the cast picks the address of its interface part, the one
    // the animator holds.
    EXPECT_EQ(animator->controlEntity.Get(), static_cast<INPCControlEntity*>(control));
    std::vector<CharacterAnimationAudio> heard;
    animator->OnTriggerCharacterAudio.Add([&](CharacterAnimationAudio a) { heard.push_back(a); });
    control->enter.Raise();
    control->close.Raise();
    EXPECT_EQ(heard, (std::vector<CharacterAnimationAudio>{CharacterAnimationAudio::OPEN_DOOR,
                                                           CharacterAnimationAudio::CLOSE_DOOR}));
    engine::World::Destroy(animator);
    // The counts are read after one more frame, by which time the destroyed animator must have
    // unsubscribed. A handler left behind would call into an object that no longer exists.
    StepFrames(1);
    EXPECT_EQ(control->enter.Count(), 0u);
    EXPECT_EQ(control->close.Count(), 0u);
}

}  // namespace
