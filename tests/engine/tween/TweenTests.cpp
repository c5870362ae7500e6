/*
 * Runs tweens and sequences frame by frame and compares values, callback counts and the number of
 * active tweens with sums done by hand. The tweened values are floats written through captured
 * references, or Transforms, which also act as the target when tweens are killed or their object
 * is destroyed. Linear easing keeps midway values easy to work out, as progress is then elapsed
 * time over duration. The ease table is tested on its own, without a world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTargets.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// 0.02 s frames: 50 frames are one second.
class TweenTest : public gridtown::testing::WorldFixture {
protected:
    // Both lambdas hold x by reference, so the float must outlive the tween.
    Tween Linear(float& x, float end, float duration) {
        return Tween::To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroWhileUnscaledOnesGoOn) {
    float scaled = 0, unscaled = 0;
    int scaledDone = 0, unscaledDone = 0;
    Linear(scaled, 1, 1).OnComplete([&] { ++scaledDone; });
    Linear(unscaled, 1, 1).SetUpdate(true).OnComplete([&] { ++unscaledDone; });
    Time::SetTimeScale(0);
    StepFrames(25);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4);
    StepFrames(25);
    EXPECT_FLOAT_EQ(unscaled, 1);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(scaledDone, 0);
    // 50 frames at half speed are 0.5 s of scaled time, so the second batch of 50 finishes the
    // one-second tween.
    Time::SetTimeScale(0.5f);
    StepFrames(50);
    EXPECT_NEAR(scaled, 0.5f, 1e-4);
    StepFrames(50);
    EXPECT_FLOAT_EQ(scaled, 1);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(Tweens::TotalActive(), 0);  // both auto-killed
    // The scale belongs to Time rather than to this test, so it is put back to normal.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, KillRunsOnCompleteOnlyWhenAskedTo) {
    struct Case {
        bool complete;
        float value;
        int completes;
    };
    // Killed after 0.5 s of 2 s, x is 2 * 0.25 = 0.5 and stays there; with true it jumps to the
    // end and OnComplete runs once. OnKill runs once either way. The 100 further frames would
    // finish the tween if it had survived.
    for (const Case c : {Case{false, 0.5f, 0}, Case{true, 2.0f, 1}}) {
        float x = 0;
        int completes = 0, kills = 0;
        Tween t = Linear(x, 2, 2).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        StepFrames(25);
        t.Kill(c.complete);
        StepFrames(100);
        EXPECT_NEAR(x, c.value, 1e-4) << c.complete;
        EXPECT_EQ(completes, c.completes) << c.complete;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Transform& a = CreateObject("a")->GetTransform();
    Transform& b = CreateObject("b")->GetTransform();
    LocalMove(a, {1, 0, 0}, 1);
    Scale(a, 2.0f, 1);
    Tween tb = LocalMove(b, {1, 0, 0}, 1);
    StepFrames(10);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // The move and the scale both count, since each has a as its target. The move of b goes on and
    // ends within the 60 frames stepped in all.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    const glm::vec3 held = a.GetLocalPosition();
    StepFrames(50);
    EXPECT_EQ(a.GetLocalPosition(), held);
    EXPECT_FLOAT_EQ(b.GetLocalPosition().x, 1);
    EXPECT_EQ(Tweens::Kill(&b), 0);  // already completed and gone
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    GameObject* go = CreateObject("mover");
    int completes = 0;
    Sequence s = Sequence::Create();
    // OnComplete is set on the sequence that Append returns, not on the move, so the one
    // completion counted below is the sequence's own. The callback of the direct tween must stay
    // silent.
    s.Append(LocalMove(go->GetTransform(), {5, 0, 0}, 1)).OnComplete([&] { ++completes; });
    Tween direct = Scale(go->GetTransform(), 3.0f, 1).OnComplete([&] { ++completes; });
    StepFrames(10);
    World::Destroy(go);
    StepFrames(100);  // ASan reports any write through the dead transform
    EXPECT_FALSE(direct.IsActive());
    EXPECT_EQ(completes, 1);  // the sequence itself has no target and completes
}

class Waiter : public Component {
public:
    float x = 0;
    bool resumed = false;
    // Kept in a field so that the test can kill the tween while the routine is suspended on it.
    Tween tween;
    Routine Run(float duration) {
        tween = Tween::To([this] { return x; }, [this](float v) { x = v; }, 1.0f, duration);
        co_await tween.WaitForCompletion();
        resumed = true;
    }
};

TEST_F(TweenTest, RoutineWaitsForCompletionOrKill) {
    auto* w = CreateObject("w")->AddComponent<Waiter>();
    StepFrames(1);
    w->StartRoutine(w->Run(1));
    // 49 frames are 0.98 s, just short of the end; two more carry the tween past one second.
    StepFrames(49);
    EXPECT_FALSE(w->resumed);
    StepFrames(2);
    EXPECT_TRUE(w->resumed);
    EXPECT_FLOAT_EQ(w->x, 1);

    w->resumed = false;
    // A ten-second tween is killed after five frames: the kill must release the routine just as a
    // completion does, or it would stay suspended.
    w->StartRoutine(w->Run(10));
    StepFrames(5);
    w->tween.Kill();
    StepFrames(1);
    EXPECT_TRUE(w->resumed);
}

TEST_F(TweenTest, SequenceCapturesStartValuesWhenEachTweenIsReached) {
    Transform& t = CreateObject("t")->GetTransform();
    std::vector<float> calls;
    Sequence s = Sequence::Create();
    // The move covers 0 to 1 s and the joined scale 0 to 0.5 s, so the scale adds no length. The
    // interval runs to 1.5 s, where the callback fires, and the last move to 2.5 s.
    s.Append(LocalMoveX(t, 1, 1).SetEase(Ease::Linear))
        .Join(Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back(Time::TimeSinceStart()); })
        .Append(LocalMoveX(t, 3, 1).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::TotalActive(), 1);  // the children belong to the sequence
    StepFrames(25);
    EXPECT_NEAR(t.GetLocalPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(t.GetLocalScale().x, 2, 1e-4);
    StepFrames(37);  // 1.24 s: in the interval
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 1);
    EXPECT_TRUE(calls.empty());
    StepFrames(38);  // 2.0 s: halfway through the second move, which starts from x = 1
    EXPECT_EQ(calls.size(), 1u);
    // 1 + (3 - 1) * 0.5 = 2; a start captured at x = 0 when the sequence was built would give 1.5.
    EXPECT_NEAR(t.GetLocalPosition().x, 2, 1e-4);
    StepFrames(40);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 3);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRewindsChildrenInReverseOrder) {
    Transform& t = CreateObject("t")->GetTransform();
    Sequence s = Sequence::Create();
    // Without auto-kill the sequence outlives its end and can be rewound.
    s.Append(LocalMoveX(t, 1, 0.5f)).Append(LocalMoveX(t, 4, 0.5f)).SetAutoKill(false);
    StepFrames(60);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 4);
    // The second move puts x back to its own start of 1, then the first puts it back to 0. In
    // forward order the second would come last and leave x at 1.
    s.Rewind();
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 0);
    s.PlayForward();
    StepFrames(60);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 4);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at1_25, atEnd;
    };
    for (const Case c : {Case{LoopType::Restart, 0.25f, 1}, Case{LoopType::Yoyo, 0.75f, 0},
                         Case{LoopType::Incremental, 1.25f, 2}}) {
        float x = 0;
        int steps = 0;
        Linear(x, 1, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
        // 63 frames are 1.26 s, 0.01 s past the time in the table, so the expected value shifts by
        // 0.01: 0.26 for Restart, 0.74 for Yoyo on its way down, 1.26 for Incremental, whose
        // second loop starts from 1.
        StepFrames(63);
        EXPECT_NEAR(x, c.at1_25 + (c.type == LoopType::Yoyo ? -0.01f : 0.01f), 1e-4) << int(c.type);
        StepFrames(50);
        EXPECT_NEAR(x, c.atEnd, 1e-5) << int(c.type);
        EXPECT_EQ(steps, 2) << int(c.type);
    }
}

TEST_F(TweenTest, EndlessLoopsAndZeroDurations) {
    float x = 0, y = 0, z = 0;
    int done = 0;
    Tween endless = Linear(x, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Linear(y, 7, 0).OnComplete([&] { ++done; });
    Tween zeroEndless = Linear(z, 3, 0).SetLoops(-1);
    StepFrames(1);
    EXPECT_FLOAT_EQ(y, 7);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(z, 3);
    EXPECT_FALSE(zeroEndless.IsActive());  // played once rather than spinning
    StepFrames(500);
    EXPECT_TRUE(endless.IsPlaying());
    EXPECT_EQ(endless.Duration(), -1);
    endless.Complete();  // ends at the end of the current loop
    EXPECT_FALSE(endless.IsActive());
    // A yoyo loop ends at 1 on the way out and at 0 on the way back; either is accepted.
    EXPECT_TRUE(x == 0 || x == 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0, b = 0, c = 0;
    Tween tb = Linear(b, 1, 1);
    // KillAll runs while tweens are being updated and ends this one along with its neighbours, one
    // made before it and one after. The tween on c dies without completing, so its callback starts
    // nothing and the count is 0.
    Linear(a, 1, 1).OnUpdate([&] { Tweens::KillAll(); });
    Linear(c, 1, 0.1f).OnComplete([&] { Linear(c, 5, 0.1f); });
    StepFrames(1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(Tweens::TotalActive(), 0);
    // 0.1 s is 5 frames, so 20 leave room for this tween and for the one its callback creates.
    Linear(c, 1, 0.1f).OnComplete([&] { Linear(c, 5, 0.1f); });
    StepFrames(20);
    EXPECT_FLOAT_EQ(c, 5);
}

TEST_F(TweenTest, RelativeFromAndDelay) {
    float x = 10;
    // The end is 10 + 5 = 15, reached after 25 frames of delay and 50 of motion.
    Linear(x, 5, 1).SetRelative().SetDelay(0.5f);
    StepFrames(25);
    EXPECT_FLOAT_EQ(x, 10);
    StepFrames(50);
    EXPECT_FLOAT_EQ(x, 15);
    float y = 2;
    // From swaps the ends: y jumps to 8 and travels back to the 2 it had.
    Linear(y, 8, 1).From();
    EXPECT_FLOAT_EQ(y, 8);  // the start shows at once
    StepFrames(50);
    EXPECT_FLOAT_EQ(y, 2);
}

TEST(EaseTest, Table) {
    // Goes through the enum by number, so an ease placed after InOutBounce is not covered until
    // this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    struct Mid {
        Ease e;
        float t, v;
    };
    // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InExpo at
    // 0.5 is 2 to the power of -5 = 0.03125.
    for (const Mid m :
         {Mid{Ease::Linear, 0.3f, 0.3f}, Mid{Ease::InQuad, 0.5f, 0.25f}, Mid{Ease::OutQuad, 0.5f, 0.75f},
          Mid{Ease::InOutQuad, 0.25f, 0.125f}, Mid{Ease::InCubic, 0.5f, 0.125f},
          Mid{Ease::OutCubic, 0.5f, 0.875f}, Mid{Ease::InOutSine, 0.5f, 0.5f},
          Mid{Ease::InExpo, 0.5f, 0.03125f}, Mid{Ease::OutBounce, 0.5f, 0.765625f}}) {
        EXPECT_NEAR(Evaluate(m.e, m.t), m.v, 1e-5) << int(m.e);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);   // pulls back first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.3f);
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.001f), 0.0f, 0.1f);  // continuous at the start
}

TEST_F(TweenTest, CustomCurveAndFunctionEases) {
    float x = 0, y = 0;
    AnimationCurve curve({Keyframe(0, 0, 0, 2), Keyframe(0.5f, 1, 2, 0), Keyframe(1, 1)});
    // The curve already reaches 1 at its middle key, so x is 10 * 1 = 10 at half time, while the
    // cube below gives 10 * 0.125 = 1.25.
    Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1).SetEase(curve);
    Tween::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1).SetEase([](float t) {
        return t * t * t;
    });
    StepFrames(25);
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_NEAR(y, 1.25f, 1e-3);
}

}  // namespace
