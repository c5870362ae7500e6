/*
 * Checks how the brain picks a live virtual camera, moves the real camera from one pose to the
 * next and copies lens and clear settings across. The brain tests build a scene through the
 * fixture, change priorities, enabled flags or targets, and then step frames before looking at the
 * result. A blend's first frame has weight 0, so the middle of a one-second blend comes after 1 +
 * 25 frames of 0.02 s. The BlendWeight tests need no world and check the curves alone.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/cinema/CameraBrain.h"
#include "engine/cinema/CinemaSystem.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/cinema/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "tests/engine/cinema/CinemaTestUtil.h"

using namespace engine;

namespace {

class BrainTest : public gridtown::testing::CinemaTest {};

// The list of changes must hold one (incoming, outgoing) pair per switch. With Cut as the default
// blend, a switch is complete within its own frame, so positions can be compared straight away.
TEST_F(BrainTest, LiveCameraIsHighestPriorityThenMostRecentlyEnabled) {
    MakeMainCamera();
    brain->SetDefaultBlend({BlendStyle::Cut, 0});
    std::vector<std::pair<VirtualCameraBase*, VirtualCameraBase*>> changes;
    brain->CameraActivated.Add(
        [&](VirtualCameraBase* in, VirtualCameraBase* out) { changes.emplace_back(in, out); });

    FixedCamera* a = MakeFixed("A", {1, 0, 0}, 10);
    FixedCamera* b = MakeFixed("B", {2, 0, 0}, 10);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);  // same priority: the later one
    EXPECT_EQ(CameraPosition(), glm::vec3(2, 0, 0));

    // Off and on again between two frames counts as newly enabled, so a overtakes b in the tie at
    // 10.
    a->SetEnabled(false);
    a->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    b->priority = 11;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);

    b->GetGameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    // Coming back makes b the most recently enabled at priority 10, so it would win the tie.
    // Prioritize has to put a in front again.
    b->GetGameObject().SetActive(true);
    b->priority = 10;
    a->Prioritize();
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    using P = std::pair<VirtualCameraBase*, VirtualCameraBase*>;
    // Five checks of the live camera but four pairs: the last step leaves a live, so nothing is
    // reported. The first pair has no outgoing camera.
    EXPECT_EQ(changes, (std::vector<P>{{b, nullptr}, {a, b}, {b, a}, {a, b}}));
}

// Whatever its shape, a style must start at 0, end at 1 and not go down in between. The In and Out
// values at half time mirror each other: 0.3037 + 0.6963 = 1 and 0.375 + 0.625 = 1.
TEST(BlendWeight, StylesHaveTheirShape) {
    struct Case {
        BlendStyle style;
        float atHalf;
    };
    // Hard-in starts gently and arrives steeply; hard-out the reverse.
    for (const Case c : {Case{BlendStyle::EaseInOut, 0.5f}, Case{BlendStyle::Linear, 0.5f},
                         Case{BlendStyle::HardIn, 0.3037f}, Case{BlendStyle::HardOut, 0.6963f},
                         Case{BlendStyle::EaseIn, 0.375f}, Case{BlendStyle::EaseOut, 0.625f}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        BlendDefinition d{c.style, 2};
        EXPECT_FLOAT_EQ(d.Weight(0), 0);
        EXPECT_FLOAT_EQ(d.Weight(1), 1);
        EXPECT_NEAR(d.Weight(0.5f), c.atHalf, 1e-3);
        float last = 0;
        // A hundred samples catch a dip or an overshoot that the three fixed points would miss.
        // The weight may stay level but must not fall.
        for (int i = 1; i <= 100; ++i) {
            const float w = d.Weight(i / 100.0f);
            EXPECT_GE(w, last);
            last = w;
        }
        // Times outside 0..1 clamp to the ends, so an early or late time can't carry the camera
        // beyond either pose.
        EXPECT_FLOAT_EQ(d.Weight(-1), 0);
        EXPECT_FLOAT_EQ(d.Weight(7), 1);
    }
    // Either the Cut style or a duration of 0 makes a cut, whatever the other value says. Its
    // weight is 1 even at time 0, so the new camera counts in full at once.
    EXPECT_TRUE((BlendDefinition{BlendStyle::Cut, 2}).IsCut());
    EXPECT_TRUE((BlendDefinition{BlendStyle::Linear, 0}).IsCut());
    EXPECT_FLOAT_EQ((BlendDefinition{BlendStyle::Cut, 2}).Weight(0), 1);

    // At 0.1 the weight must stay below 0.05, half of what linear gives. Over the last hundredth
    // the slope must be above 1.4, where linear has 1.
    BlendDefinition hard{BlendStyle::HardIn, 1};
    EXPECT_LT(hard.Weight(0.1f), 0.1f * 0.5f);                       // flat start
    EXPECT_GT((hard.Weight(1) - hard.Weight(0.99f)) / 0.01f, 1.4f);  // steep arrival
}

// A custom blend asks its function first, then its curve keys, and is linear without either. The
// steps add one source at a time to the same definition.
TEST(BlendWeight, CustomCurveFromFunctionOrKeys) {
    BlendDefinition d{BlendStyle::Custom, 1};
    EXPECT_FLOAT_EQ(d.Weight(0.3f), 0.3f);  // nothing given: linear
    // The middle key puts 0.8 at time 0.5, well away from the linear 0.5, so the result shows
    // which source answered.
    d.customCurve.SetKeys({{0, 0, 0, 0}, {0.5f, 0.8f, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(d.Weight(0.5f), 0.8f, 1e-6);
    d.customFunction = [](float t) { return t * t; };
    EXPECT_NEAR(d.Weight(0.5f), 0.25f, 1e-6);
    // A result that is not a number falls back to linear: 0.5 gives 0.5, not the 0.8 of the keys
    // that are still set. The ends stay at 0 and 1.
    d.customFunction = [](float) { return std::numeric_limits<float>::quiet_NaN(); };
    EXPECT_FLOAT_EQ(d.Weight(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(d.Weight(0), 0);
    EXPECT_FLOAT_EQ(d.Weight(1), 1);
}

TEST_F(BrainTest, BlendProgressesOverTimeForEachStyle) {
    struct Case {
        BlendStyle style;
        float atHalf;  // camera x half-way through a one-second blend from 0 to 10
    };
    for (const Case c : {Case{BlendStyle::Cut, 10}, Case{BlendStyle::EaseInOut, 5},
                         Case{BlendStyle::HardIn, 3.037f}, Case{BlendStyle::Linear, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        MakeMainCamera();
        brain->SetDefaultBlend({c.style, 1});
        int cuts = 0;
        brain->CameraCut.Add([&](CameraBrain*) { ++cuts; });
        // b is newer but has the lower priority, so a goes live first.
        FixedCamera* a = MakeFixed("A", {0, 0, 0}, 10);
        FixedCamera* b = MakeFixed("B", {10, 0, 0}, 5);
        StepFrames(2);
        EXPECT_EQ(cuts, 0);  // the first camera is taken, not cut to

        // On the frame of the change a Cut has already arrived at x = 10, while the other styles
        // only start: weight 0, camera still at x = 0.
        b->priority = 20;
        StepFrames(1);
        const bool cut = c.style == BlendStyle::Cut;
        EXPECT_EQ(brain->IsBlending(), !cut);
        EXPECT_EQ(cuts, cut ? 1 : 0);
        EXPECT_NEAR(CameraPosition().x, cut ? 10 : 0, 1e-4);

        // 25 frames are 0.5 s. Linear gives 10 * 0.5 = 5 and HardIn 10 * 0.3037 = 3.037.
        StepFrames(25);
        EXPECT_NEAR(CameraPosition().x, c.atHalf, 2e-3);
        CameraBrain::BlendInfo info;
        if (!cut) {
            ASSERT_TRUE(brain->ActiveBlend(info));
            EXPECT_NEAR(info.elapsed, 0.5f, 1e-4);
            EXPECT_EQ(info.to, b);
        }

        StepFrames(25);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_FALSE(brain->ActiveBlend(info));
        EXPECT_NEAR(CameraPosition().x, 10, 1e-4);
        // The next round calls MakeMainCamera again, which overwrites the fixture's pointers, so
        // this round's objects are destroyed through them first. The frame is stepped while cuts,
        // which the handler captures by reference, still exists.
        for (Component* c :
             {static_cast<Component*>(brain), static_cast<Component*>(a), static_cast<Component*>(b)})
            World::Destroy(&c->GetGameObject());
        StepFrames(1);
    }
}

// Turning back mid-blend starts a new blend from the pose reached so far, with its duration scaled
// by the share of the old blend that had run.
TEST_F(BrainTest, GoingBackMidBlendTakesAsLongAsTheBlendHadRun) {
    MakeMainCamera();
    brain->SetDefaultBlend({BlendStyle::Linear, 1});
    FixedCamera* a = MakeFixed("A", {0, 0, 0}, 10);
    FixedCamera* b = MakeFixed("B", {10, 0, 0}, 5);
    StepFrames(1);
    b->priority = 20;
    StepFrames(26);  // half-way
    EXPECT_NEAR(CameraPosition().x, 5, 1e-3);

    // A new default applies to the next change only.
    brain->SetDefaultBlend({BlendStyle::Linear, 4});
    b->priority = 5;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    CameraBrain::BlendInfo info;
    ASSERT_TRUE(brain->ActiveBlend(info));
    // Half of the old blend had run, so the way back gets half of the new default: 4 * 0.5 = 2 s.
    EXPECT_NEAR(info.duration, 2, 1e-3);
    EXPECT_EQ(info.from, nullptr);  // from the frozen mid-blend pose
    // 50 frames are 1 s, half of the 2 s: from x = 5 towards 0 that is 2.5. Another 50 finish it.
    StepFrames(50);
    EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-2);
    StepFrames(50);
    EXPECT_NEAR(CameraPosition().x, 0, 1e-4);
}

TEST_F(BrainTest, LensAndClearSettingsReachTheCamera) {
    MakeMainCamera();
    brain->SetDefaultBlend({BlendStyle::Linear, 1});
    camera->clearFlags = CameraClearFlags::Skybox;
    FixedCamera* a = MakeFixed("A", {0, 0, 0}, 10);
    a->lens = {};
    a->lens.fieldOfView = 40;
    a->lens.nearClipPlane = 0.5f;
    a->lens.farClipPlane = 300;
    StepFrames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);  // not carried: left alone

    FixedCamera* b = MakeFixed("B", {0, 0, 0}, 20);
    b->lens.fieldOfView = 80;
    b->lens.farClipPlane = 500;
    b->overrideClear = true;
    b->clearFlags = CameraClearFlags::SolidColor;
    b->backgroundColor = Color(1, 0, 0, 1);
    StepFrames(26);
    // Half-way the numbers are averages: (40 + 80) / 2 = 60 and (300 + 500) / 2 = 400. The clear
    // flags have no value in between and must already be b's here.
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);
    EXPECT_NEAR(camera->farClipPlane, 400, 1e-2);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    StepFrames(30);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 500);
    EXPECT_EQ(camera->backgroundColor, Color(1, 0, 0, 1));
}

TEST_F(BrainTest, VirtualCameraFollowsAndAims) {
    MakeMainCamera();
    GameObject* target = CreateObject("Target");
    target->GetTransform().SetPosition({5, 0, 5});
    auto* v = CreateObject("Cam")->AddComponent<VirtualCamera>();
    v->follow = &target->GetTransform();
    v->lookAt = &target->GetTransform();
    v->followOffset = {0, 3, -4};
    StepFrames(1);
    // Target (5, 0, 5) plus offset (0, 3, -4) is (5, 3, 1). The view direction is the offset
    // reversed, (0, -3, 4).
    EXPECT_NEAR(math::Distance(CameraPosition(), {5, 3, 1}), 0, 1e-4);
    EXPECT_NEAR(math::Angle(camera->GetTransform().Forward(), glm::vec3(0, -3, 4)), 0, 1e-2);

    // Bound to the target's rotation the offset turns with it.
    v->bindToTargetRotation = true;
    // A quarter turn about Y takes the offset (0, 3, -4) to (-4, 3, 0), and (5, 0, 5) + (-4, 3, 0)
    // = (1, 3, 5).
    target->GetTransform().SetRotation(math::AngleAxis(90, {0, 1, 0}));
    StepFrames(1);
    EXPECT_NEAR(math::Distance(CameraPosition(), {1, 3, 5}), 0, 1e-4);

    // Damped: part of the way in a frame, all of it in the end.
    v->followDamping = 0.3f;
    // The goal moves from x = 1 to x = 15 - 4 = 11. One frame must land strictly between the two,
    // and 200 frames, 4 s, must close the gap.
    target->GetTransform().SetPosition({15, 0, 5});
    StepFrames(1);
    EXPECT_GT(CameraPosition().x, 1.01f);
    EXPECT_LT(CameraPosition().x, 10.0f);
    StepFrames(200);
    EXPECT_NEAR(math::Distance(CameraPosition(), {11, 3, 5}), 0, 1e-2);
}

TEST_F(BrainTest, VehicleFollowWinsWhileEnabledThenTheBrainBlendsBack) {
    MakeMainCamera();
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 1});
    MakeFixed("A", {0, 20, 0}, 10);
    GameObject* car = CreateObject("Car");
    car->GetTransform().SetPosition({50, 0, 0});
    // The chase camera is made after A and keeps its default priority. Both exist before the first
    // step, so it is taken at once and no blend from A runs.
    auto* follow = CreateObject("Chase")->AddComponent<VehicleFollowCamera>();
    follow->target = &car->GetTransform();
    // Without damping the camera sits on its goal after a step, so its pose can be compared with
    // computed numbers.
    follow->damping = 0;
    follow->rotationDamping = 0;
    StepFrames(2);
    // Behind the car (it faces +Z), at the set height, looking at it.
    EXPECT_NEAR(math::Distance(CameraPosition(), {50, follow->height, -follow->distance}), 0, 1e-3);
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.9f);

    // The car now faces +X, so behind it is -X: x = 50 - distance and z = 0.
    car->GetTransform().SetRotation(math::AngleAxis(90, {0, 1, 0}));
    StepFrames(1);
    EXPECT_NEAR(math::Distance(CameraPosition(), {50 - follow->distance, follow->height, 0}), 0, 1e-3);

    follow->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(brain->IsBlending());
    // The blend's first frame still shows the chase pose, although that camera is already
    // disabled.
    EXPECT_NEAR(math::Distance(CameraPosition(), {50 - follow->distance, follow->height, 0}), 0, 1e-3);
    // 60 frames are 1.2 s, longer than the 1 s blend.
    StepFrames(60);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(math::Distance(CameraPosition(), {0, 20, 0}), 0, 1e-4);
}

// One scene loses its parts in turn: the target, then a virtual camera during a blend, then the
// last live camera. The real camera must keep a usable pose each time, and the final check is that
// none of this logged an error.
TEST_F(BrainTest, MissingTargetsCamerasAndOutgoingCamerasAreSafe) {
    MakeMainCamera();
    brain->SetDefaultBlend({BlendStyle::Linear, 1});
    GameObject* target = CreateObject("Target");
    target->GetTransform().SetPosition({0, 0, 10});
    auto* v = CreateObject("Cam")->AddComponent<VirtualCamera>();
    v->follow = &target->GetTransform();
    v->lookAt = &target->GetTransform();
    auto* chase = CreateObject("Chase")->AddComponent<VehicleFollowCamera>();
    chase->SetEnabled(false);
    StepFrames(1);
    const glm::vec3 held = CameraPosition();
    const glm::quat heldRotation = camera->GetTransform().GetRotation();

    World::Destroy(target);
    StepFrames(3);
    // Compared exactly, since a held pose must not drift from frame to frame.
    EXPECT_EQ(CameraPosition(), held);
    EXPECT_EQ(camera->GetTransform().GetRotation(), heldRotation);

    chase->SetEnabled(true);  // no target: the camera holds
    StepFrames(2);
    EXPECT_EQ(CameraPosition(), held);
    chase->SetEnabled(false);

    // The outgoing camera dies mid-blend: the blend goes on from where it was.
    FixedCamera* b = MakeFixed("B", held + glm::vec3(10, 0, 0), 20);
    // 26 frames put the blend at its middle when v goes, and the 26 after that take it past its 1
    // s.
    StepFrames(26);
    World::Destroy(&v->GetGameObject());
    StepFrames(26);
    EXPECT_NEAR(math::Distance(CameraPosition(), b->GetTransform().GetPosition()), 0, 1e-4);

    // Nothing live: the camera stays where it was.
    World::Destroy(&b->GetGameObject());
    StepFrames(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_NEAR(math::Distance(CameraPosition(), held + glm::vec3(10, 0, 0)), 0, 1e-4);

    // A brain without a Camera does nothing.
    GameObject* lone = CreateObject("Lone");
    lone->AddComponent<CameraBrain>();
    // C gives the lone brain a virtual camera to show, so a transform still at the origin means
    // that brain wrote nothing.
    MakeFixed("C", {3, 3, 3}, 1);
    StepFrames(2);
    EXPECT_EQ(lone->GetTransform().GetPosition(), glm::vec3(0));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
