/*
 * Checks the timing of the camera fade and what it hands to the overlay pass, then the code that
 * takes the player's controls away and gives them back around cutscenes and notice cards. The
 * tests build their objects by hand, step the world and compare alpha, direction, log lines or an
 * event tape with the expected course. Settings go in before the first step, because the
 * components start there. The card test also swaps the global TutorialHooks and has to put them
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/OverlayPass.h"
#include "game/tutorials/cutscenes/DataInfor.h"
#include "game/tutorials/cutscenes/TriggerOnTimelineController.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"
#include "game/ui/CameraFade.h"
#include "game/ui/CutsceneController.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class FadeTest : public gridtown::testing::WorldFixture {
protected:
    // The flag is set before the one frame stepped here, so the component's start sees it and the
    // caller gets a fade that is already running.
    CameraFade* MakeFade(bool startFadedOut = false) {
        auto* fade = CreateObject("Main Camera")->AddComponent<CameraFade>();
        fade->startFadedOut = startFadedOut;
        StepFrames(1);
        return fade;
    }
    // Frames until alpha reaches the value (within a hair), or -1.
    int FramesUntil(CameraFade* fade, float alpha, int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            // Steps before it compares, so a fade already at the value still costs one frame and a
            // hit is at least 1. The default limit of 400 frames is 8 seconds.
            StepFrames(1);
            if (std::abs(fade->alpha - alpha) < 1e-4f) return frame;
        }
        return -1;
    }
};

}  // namespace

TEST_F(FadeTest, AShortFadeInOutCoversThenUncoversAtOnce) {
    CameraFade* fade = MakeFade();
    fade->FadeInOut(0.1f);
    const int covered = FramesUntil(fade, 1.0f);
    ASSERT_GT(covered, 40);  // one curve second at 50 frames a second
    EXPECT_LE(covered, 52);
    // The cover took about 50 frames, far more than the 0.1 s (5 frames) asked for, so no wait is
    // left when alpha reaches 1.
    StepFrames(2);
    EXPECT_EQ(fade->direction, 1) << "the uncover starts right after the cover";
    EXPECT_GT(FramesUntil(fade, 0.0f), 0);
    EXPECT_EQ(fade->direction, 0);
}

TEST_F(FadeTest, OnACoveredScreenItUncoversFirstAndTheCoverIsDrawnEveryFrame) {
    CameraFade* fade = MakeFade(true);
    OverlayPass* pass = OverlayPass::Ensure();
    StepFrames(3);
    EXPECT_EQ(fade->alpha, 1.0f);
    EXPECT_EQ(pass->LastFrameQuads(), 1) << "covered from the first frame";
    fade->FadeInOut(3.0f);
    ASSERT_GT(FramesUntil(fade, 0.0f), 0);
    // FramesUntil stops in the frame where alpha reaches 0; one more gives the pass a frame with
    // no cover to draw.
    StepFrames(1);
    EXPECT_EQ(pass->LastFrameQuads(), 0);
    EXPECT_GT(FramesUntil(fade, 1.0f), 0) << "covers again once the wait is over";
}

TEST_F(FadeTest, BadSettingsFallBackWithALogLine) {
    auto* fade = CreateObject("cam")->AddComponent<CameraFade>();
    fade->speedScale = 0;
    fade->Curve = AnimationCurve();
    StepFrames(1);
    EXPECT_EQ(fade->speedScale, 1.0f);
    EXPECT_EQ(fade->Curve.Length(), 3);
    EXPECT_TRUE(Logged("speedScale 0 is not above 0; 1 is used"));
    EXPECT_TRUE(Logged("fade curve has no keys"));
}

TEST_F(FadeTest, ControlsComeBackASecondAfterTheLastOfTwoCalls) {
    GameObject* controls = CreateObject("Controls");
    auto* cc = CreateObject("Cutscene")->AddComponent<CutsceneController>();
    cc->InputManager = Ref<GameObject>(controls);
    StepFrames(1);
    cc->FadeInOut();
    StepSeconds(0.5f);
    cc->FadeInOut();
    EXPECT_FALSE(controls->ActiveSelf());
    // This makes 1.4 s since the first call but 0.9 s since the second, so the first call's timer
    // must not give the controls back. The next step makes it 1.1 s.
    StepSeconds(0.9f);
    EXPECT_FALSE(controls->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(controls->ActiveSelf());
}

TEST_F(FadeTest, NoticeCardsShowInOrderAndTheLastSignalGivesEverythingBack) {
    gridtown::testing::EventTape tape;
    // The library installs its own mission-info link at load: give it back afterwards.
    const auto installedInfo = TutorialHooks::showMissionInfo;
    const auto installedClock = TutorialHooks::startMissionClock;
    TutorialHooks::showMissionInfo = [&](bool show, const std::string& title, const std::string&) {
        tape.Record(show ? "card " + title : "card hidden");
    };
    TutorialHooks::startMissionClock = [&] { tape.Record("clock"); };
    GameObject* controls = CreateObject("Controls");
    CreateObject("Cutscene")->AddComponent<CutsceneController>()->InputManager = Ref<GameObject>(controls);
    auto data = std::make_shared<DataInfor>();
    data->listNotice = {{"one", "1"}, {"two", "2"}, {"three", "3"}};
    auto* trigger = CreateObject("Notices")->AddComponent<TriggerOnTimelineController>();
    trigger->data = data;
    StepFrames(1);
    for (int i = 0; i < 3; ++i) trigger->OnTimelineSignal("TriggerSwap");
    EXPECT_FALSE(controls->ActiveSelf());
    // Three notices use up three signals; the fourth finds no card left and ends the sequence.
    trigger->OnTimelineSignal("TriggerSwap");
    EXPECT_TRUE(controls->ActiveSelf());
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"card one", "card two", "card three", "clock", "card hidden"}));
    // The test's hooks capture the local tape by reference and must not outlive it. The checks
    // here are EXPECT, not ASSERT, so the restoring lines at the end are reached.
    TutorialHooks::showMissionInfo = nullptr;
    TutorialHooks::startMissionClock = nullptr;
    trigger->TriggerSwap();  // without the hooks: skipped, logged
    EXPECT_TRUE(Logged("no story mission service; the mission clock does not start"));
    TutorialHooks::showMissionInfo = installedInfo;
    TutorialHooks::startMissionClock = installedClock;
}
