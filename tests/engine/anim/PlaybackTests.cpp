/*
 * Pins down the timing and blending rules of AnimationPlayer, its layers, clip states and mixer
 * states. Most tests create states on a layer, start them with Play or CrossFade, step 0.02 s
 * frames, and then read weights, times or the pitch of a bone. Clips that hold a constant angle
 * turn a bone's pitch into a direct reading of the blend weights. The mixer weight function and
 * clip sampling are also tested directly, without stepping a player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/DirectionalMixer.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Hold;
using anim_test::PitchOf;
using anim_test::Swing;

namespace {

class Playback : public AnimFixture {};

TEST_F(Playback, CrossFadeMovesWeightsAtFixedSpeedAndLayerWeightOverTheFadeTime) {
    auto a = player->GetOrCreateState(1, Hold(bones::Spine, 10));
    auto b = player->GetOrCreateState(1, Hold(bones::Spine, 30));
    player->Play(1, a);
    player->SetLayerWeight(1, 0.5f);
    a->SetWeight(0.5f);  // half faded in: a full fade of 0.2 s takes it out in 0.1 s

    player->CrossFade(1, b, 0.2f);
    // The frames value counts from the start of the fade, not from the previous row.
    struct Row {
        int frames;
        float a, b, layer;
    };
    // 0.02 s frames: states move 0.1 per frame; the layer goes 0.5 -> 1 in 0.2 s.
    const Row rows[] = {
        {1, 0.4f, 0.1f, 0.55f}, {4, 0.1f, 0.4f, 0.7f}, {5, 0.0f, 0.5f, 0.75f}, {10, 0.0f, 1.0f, 1.0f}};
    int stepped = 0;
    for (const Row& r : rows) {
        // Steps only the difference between rows. For the second row that is 4 - 1 = 3 frames,
        // giving a = 0.5 - 4 * 0.1 = 0.1, b = 4 * 0.1 = 0.4 and a layer weight of 0.5 + 4 * 0.05 =
        // 0.7. States move at one over the fade time wherever they start, while the layer spreads
        // its remaining distance over the whole fade.
        StepFrames(r.frames - stepped);
        stepped = r.frames;
        EXPECT_NEAR(a->Weight(), r.a, 1e-4) << "frame " << r.frames;
        EXPECT_NEAR(b->Weight(), r.b, 1e-4) << "frame " << r.frames;
        EXPECT_NEAR(player->LayerWeight(1), r.layer, 1e-4) << "frame " << r.frames;
    }
    EXPECT_FALSE(a->IsPlaying()) << "a state faded out to 0 stops";
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 30, 0.01);
}

TEST_F(Playback, CrossFadeKeepsAPlayingStatesTimeAndRestartsAStoppedOne) {
    auto a = player->GetOrCreateState(0, Hold(bones::Spine, 10, 2));
    auto b = player->GetOrCreateState(0, Hold(bones::Spine, 30, 2));
    player->Play(0, a);
    StepFrames(10);
    player->CrossFade(0, b, 0.1f);
    // Two of the five fade frames, so a has dropped only to about 0.6 and still counts as playing.
    StepFrames(2);
    const float aTime = a->NormalizedTime();
    player->CrossFade(0, a, 0.1f);  // a is still fading out, so still playing
    EXPECT_FLOAT_EQ(a->NormalizedTime(), aTime);
    StepFrames(20);
    EXPECT_FALSE(b->IsPlaying());
    // Gives the stopped state a time other than 0, so the check below proves that CrossFade
    // rewinds it.
    b->SetNormalizedTime(0.7f);
    player->CrossFade(0, b, 0.1f);
    EXPECT_FLOAT_EQ(b->NormalizedTime(), 0) << "a stopped state starts from its beginning";
}

TEST_F(Playback, ImmediatePlayStopsTheOthersAndTreatsLayerWeightAsTheRulesSay) {
    auto a = player->GetOrCreateState(2, Hold(bones::Chest, 10));
    auto b = player->GetOrCreateState(2, Hold(bones::Chest, 20));
    player->SetLayerWeight(2, 0);
    player->Play(2, a);
    EXPECT_EQ(player->LayerWeight(2), 1) << "a still layer at 0 goes to 1";
    // Now a is playing and the weight is not 0, so the next Play has to leave the caller's value
    // alone.
    player->SetLayerWeight(2, 0.6f);
    player->Play(2, b);
    EXPECT_FLOAT_EQ(player->LayerWeight(2), 0.6f);
    EXPECT_FALSE(a->IsPlaying());
    // No frame has been stepped, so Play itself must set both weights at once.
    EXPECT_EQ(a->Weight(), 0);
    EXPECT_EQ(b->Weight(), 1);
    EXPECT_EQ(player->GetLayer(2)->CurrentState(), b);
}

TEST_F(Playback, TimedAndEndCallbacksFireOncePerPass) {
    auto once = player->GetOrCreateState(0, Swing(bones::Spine, 0, 10, 0.5f, false));
    auto loop = player->GetOrCreateState(1, Swing(bones::Chest, 0, 10, 0.5f, true));
    int timed = 0, ended = 0, loopTimed = 0, loopEnded = 0;
    // Event and end times are fractions of the clip: 0.5 is 0.25 s into this half-second clip, and
    // the end time of 0.8 is 0.4 s.
    once->AddEvent(0.5f, [&] { ++timed; });
    once->SetEndTime(0.8f);
    once->SetEndCallback([&] { ++ended; });
    loop->AddEvent(0.25f, [&] { ++loopTimed; });
    // No end time is set here, so the callback fires at the end of each pass.
    loop->SetEndCallback([&] { ++loopEnded; });
    player->Play(0, once);
    player->Play(1, loop);
    StepFrames(102);  // just over 2 s: four loops of 0.5 s
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(ended, 1) << "a non-looping state passes its end once, however long it runs";
    EXPECT_EQ(loopTimed, 4);
    EXPECT_EQ(loopEnded, 4);
    EXPECT_TRUE(once->IsPlaying()) << "holding the last pose";

    // Skips over the end time at 0.8 without playing through it.
    once->SetNormalizedTime(0.9f);
    StepFrames(5);
    EXPECT_EQ(ended, 1) << "jumping past the end time does not fire it";
    once->SetNormalizedTime(0);
    // 25 frames are 0.5 s, one whole pass, which crosses the event and the end time once more.
    StepFrames(25);
    EXPECT_EQ(timed, 2);
    EXPECT_EQ(ended, 2) << "rewinding arms the callbacks again";

    once->ClearEvents();
    // NaN marks an end time that is not set, and it needs isnan because NaN compares unequal even
    // to itself.
    EXPECT_TRUE(std::isnan(once->EndTime()));
    EXPECT_EQ(once->EventCount(), 0u);
    EXPECT_FALSE(once->HasEndCallback());
}

TEST_F(Playback, AnEndCallbackMayRestartItsOwnStateAndChainToAnother) {
    // The chain shape of a vehicle entry: enter to 0.4, a second clip, then enter again from 0.3.
    auto enter = player->GetOrCreateState(3, Swing(bones::Spine, 0, 10, 1));
    auto hijack = player->GetOrCreateState(3, Swing(bones::Chest, 0, 10, 0.5f));
    std::vector<std::string> log;
    enter->SetEndTime(0.4f);
    enter->AddEvent(0.2f, [&] { log.push_back("open"); });
    enter->SetEndCallback([&] {
        log.push_back("enter end");
        // The new fade starts inside the end callback of the state it fades out, so the player has
        // to accept changes to a layer while it is running that layer's callbacks.
        player->CrossFade(3, hijack, 0.1f);
        hijack->SetEndTime(0.8f);
        hijack->SetEndCallback([&] {
            log.push_back("hijack end");
            player->CrossFade(3, enter, 0.2f);
            // Must follow CrossFade. By now enter has faded out and stopped, and CrossFade rewinds
            // a stopped state, so a time set earlier would be lost.
            enter->SetNormalizedTime(0.3f);
            hijack->ClearEvents();
            // ClearEvents has already removed the end time of 0.4, so this fires at the end of the
            // clip, 0.7 s after the restart at 0.3.
            enter->SetEndCallback([&] { log.push_back("close"); });
        });
        // Removes the very callback that is running, so the player must be able to finish a call
        // whose callback has been cleared.
        enter->ClearEvents();
    });
    player->CrossFade(3, enter, 0.2f);
    // Three seconds cover the chain of about 0.4 + 0.4 + 0.7 s with room to spare, so a step that
    // fired twice would appear in the log.
    StepFrames(150);
    const std::vector<std::string> want = {"open", "enter end", "hijack end", "close"};
    EXPECT_EQ(log, want);
}

TEST_F(Playback, MixerWeightsForParameterSamples) {
    auto mixer = std::make_shared<DirectionalMixer>();
    const glm::vec2 points[] = {
        {0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};  // idle, forward, left, right, back
    // The clip addresses stay empty because the weights depend only on the positions.
    for (glm::vec2 p : points) mixer->children.push_back({"", p});
    struct Row {
        glm::vec2 p;
        float w[5];
    };
    const float h = 0.5f;
    // Weights are in the order of the points above. The diagonal lies halfway between forward and
    // right and gives each a half; (0, -0.25) is a quarter of the way to back, leaving 0.75 on
    // idle; (0, 2) lies beyond the forward point and still gives it exactly 1.
    const Row rows[] = {
        {{0, 0}, {1, 0, 0, 0, 0}},
        {{0, 1}, {0, 1, 0, 0, 0}},
        {{0, 0.5f}, {h, h, 0, 0, 0}},
        {{-1, 0}, {0, 0, 1, 0, 0}},
        {{0.7071f, 0.7071f}, {0, h, 0, h, 0}},
        {{0, -0.25f}, {0.75f, 0, 0, 0, 0.25f}},
        {{0, 2}, {0, 1, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        const std::vector<float> w = DirectionalWeights(mixer->Positions(), r.p);
        float sum = 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(w[i], r.w[i], 2e-3) << "p=(" << r.p.x << "," << r.p.y << ") child " << i;
            sum += w[i];
        }
        EXPECT_NEAR(sum, 1, 1e-5);
    }
    // No centre point and a zero parameter: the weight still lands somewhere.
    const std::vector<float> rim = DirectionalWeights({{0, 1}, {0, -1}}, {0, 0});
    EXPECT_NEAR(rim[0] + rim[1], 1, 1e-5);
}

TEST_F(Playback, MixerStatePosesByItsChildrenAndKeepsReplacedClips) {
    auto mixer = std::make_shared<DirectionalMixer>();
    mixer->children = {{"", {0, 0}}, {"", {0, 1}}};
    auto state = player->GetOrCreateMixer(0, mixer);
    ASSERT_EQ(state->Children().size(), 2u);
    // The clips go onto the state's children, not into the mixer asset, so asking for the same
    // mixer again has to return this state or the replacements would be lost.
    state->Children()[0]->SetClip(Hold(bones::Spine, 0));
    state->Children()[1]->SetClip(Hold(bones::Spine, 40));
    EXPECT_EQ(player->GetOrCreateMixer(0, mixer), state) << "one state per mixer and layer";
    // Halfway between the two children, so the pitch is 0.5 * 0 + 0.5 * 40 = 20.
    state->SetParameter({0, 0.5f});
    player->Play(0, state);
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 20, 0.2);
    state->SetParameter({0, 1});
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 40, 0.2);
}

TEST_F(Playback, MasksLimitALayerAndAdditiveLayersAddTheirChange) {
    auto base = std::make_shared<AnimationClip>();
    base->length = 1;
    base->loop = true;
    base->curves = {{bones::LeftUpperLeg, {0}, {{-20, 0, 0}}, {}, {}},
                    {bones::Chest, {0}, {{10, 0, 0}}, {}, {}}};
    base->Prepare();
    auto upper = std::make_shared<AnimationClip>();
    upper->length = 1;
    upper->loop = true;
    // Also turns the leg, to 40, so only the mask can keep it at the base layer's -20.
    upper->curves = {{bones::LeftUpperLeg, {0}, {{40, 0, 0}}, {}, {}},
                     {bones::Chest, {0}, {{30, 0, 0}}, {}, {}}};
    upper->Prepare();
    player->Play(0, base);
    player->SetLayerMask(1, AvatarMask::UpperBody());
    player->Play(1, upper);
    // The additive layer adds its change from its first frame (0 -> 20 over the clip) on the chest.
    player->SetLayerAdditive(2, true);
    player->SetLayerMask(2, AvatarMask::Hit());
    auto add = player->GetOrCreateState(2, Swing(bones::Chest, 0, 20, 1));
    player->Play(2, add);
    player->SetLayerWeight(2, 0.5f);
    // Puts the clip on its last key, where its change is the full 20 degrees. It does not loop, so
    // the frame stepped next holds that key instead of wrapping to 0.
    add->SetNormalizedTime(1);
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::LeftUpperLeg)), -20, 0.05) << "legs are outside the upper-body mask";
    EXPECT_NEAR(PitchOf(Bone(bones::Chest)), 40, 0.05) << "30 from the upper layer plus half of 20";
    EXPECT_NEAR(PitchOf(Bone(bones::Head)), 0, 0.05) << "untouched bones stay in the bind pose";
}

TEST_F(Playback, LayerWeightBlendsAndStatesAreFoundByClipAcrossLayers) {
    auto clip = Hold(bones::Spine, 40);
    player->Play(0, Hold(bones::Spine, 0));
    auto s = player->Play(1, clip);
    // The layer below holds 0, so the blended pitch is 0.25 * 40 = 10.
    player->SetLayerWeight(1, 0.25f);
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 10, 0.05);
    EXPECT_EQ(player->GetOrCreateState(1, clip), s) << "one state per clip and layer";
    // This call also creates a state for the clip on layer 0, which the next check needs: with the
    // clip on both layers, the player's search must return the lower one.
    EXPECT_NE(player->GetOrCreateState(0, clip), s);
    EXPECT_EQ(player->FindState(clip.get()), player->GetOrCreateState(0, clip)) << "lowest layer first";

    auto other = Hold(bones::Spine, 5);
    // Lookup follows the clip a state holds now, so the old clip no longer leads to it.
    s->SetClip(other);
    EXPECT_EQ(player->GetLayer(1)->FindState(other.get()), s) << "a replaced clip finds its state";
    EXPECT_EQ(player->GetLayer(1)->FindState(clip.get()), nullptr);
}

TEST_F(Playback, SpeedStopAndDisabledPlayer) {
    auto s = player->Play(0, Swing(bones::Spine, 0, 100, 1));
    // Ten frames are 0.2 s, and at double speed that is 0.4 of the one-second clip, or 40 of its
    // 100 degrees.
    s->SetSpeed(2);
    StepFrames(10);
    EXPECT_NEAR(s->NormalizedTime(), 0.4f, 1e-4);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 40, 0.1);
    player->SetEnabled(false);
    StepFrames(10);
    EXPECT_NEAR(s->NormalizedTime(), 0.4f, 1e-4) << "a switched-off player neither advances nor poses";
    // Overwrites the bone with no rotation; a player that still posed while disabled would turn it
    // back to about 40.
    Bone(bones::Spine)->SetLocalRotation(glm::quat(1, 0, 0, 0));
    StepFrames(1);
    EXPECT_NEAR(PitchOf(Bone(bones::Spine)), 0, 1e-3);
    player->SetEnabled(true);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->NormalizedTime(), 0);
}

TEST_F(Playback, MissingClipsAndBonesLogOnceAndPlayNothing) {
    auto s = player->CrossFade(0, "anim/none/such_clip", 0.1f);
    ASSERT_NE(s, nullptr);
    // Asking again returns the same state without a second error.
    EXPECT_EQ(player->CrossFade(0, "anim/none/such_clip", 0.1f), s);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(player->GetOrCreateState(0, std::string()), nullptr) << "an unset clip is no state";
    EXPECT_EQ(player->GetOrCreateState(0, std::shared_ptr<AnimationClip>()), nullptr);
    bool ended = false;
    s->SetEndCallback([&] { ended = true; });
    StepFrames(60);
    EXPECT_TRUE(ended) << "a state without a clip still runs its time, so callback chains finish";

    // Starts the error count afresh, so the check below counts only what the stray bone causes.
    ClearLog();
    auto stray = std::make_shared<AnimationClip>();
    // The mannequin has no "Tail", but the Head curve in the same clip must still be applied.
    stray->curves = {{"Tail", {0}, {{10, 0, 0}}, {}, {}}, {bones::Head, {0}, {{10, 0, 0}}, {}, {}}};
    stray->Prepare();
    player->Play(0, stray);
    // Several frames, to show that the unknown bone is reported once and not on each frame.
    StepFrames(3);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_NEAR(PitchOf(Bone(bones::Head)), 10, 0.05);
    // Layers end below kMaxLayers. An index past either end yields null.
    EXPECT_EQ(player->GetLayer(AnimationPlayer::kMaxLayers), nullptr);
    EXPECT_EQ(player->CrossFade(-1, stray, 0.1f), nullptr);
}

TEST(Clip, SamplingInterpolatesWrapsAndDropsBrokenCurves) {
    // 0 to 90 degrees over 2 s is 45 per second, so time 1 gives 45, and time 3 wraps to 1 and
    // gives the same.
    auto c = Swing(bones::Spine, 0, 90, 2, true);
    const BoneCurve& curve = c->curves[0];
    EXPECT_NEAR(math::ToEulerDegrees(c->SampleRotation(curve, 1)).x, 45, 1e-3);
    EXPECT_NEAR(math::ToEulerDegrees(c->SampleRotation(curve, 3)).x, 45, 1e-3) << "looping wraps";
    c->loop = false;
    EXPECT_NEAR(math::ToEulerDegrees(c->SampleRotation(curve, 5)).x, 90, 1e-3) << "holds the last key";

    AnimationClip broken;
    // The first curve has two times but one key, and the second has times that run backwards;
    // Prepare drops both.
    broken.curves = {{bones::Head, {0, 1}, {{0, 0, 0}}, {}, {}},
                     {bones::Chest, {1, 0}, {{0, 0, 0}, {1, 0, 0}}, {}, {}}};
    broken.length = 0;
    broken.Prepare();
    EXPECT_TRUE(broken.curves.empty());
    EXPECT_GT(broken.Length(), 0) << "a zero length never divides by zero";

    AnimationClip walk;
    walk.length = 1;
    walk.loop = true;
    walk.rootTimes = {0, 1};
    walk.rootPositions = {{0, 0, 0}, {0, 0, 1.5f}};
    // Two full cycles give 2 * 1.5 = 3, and the remaining half cycle adds 0.75.
    EXPECT_NEAR(walk.SampleRoot(2.5f).z, 3.75f, 1e-4) << "each loop adds one cycle's travel";
}

}  // namespace
