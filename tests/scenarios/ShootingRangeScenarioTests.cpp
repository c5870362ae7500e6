/*
 * Plays one shooting lesson in the park from the walk into the booth to the walk back out, with an
 * eye on the coin balance throughout. Step runs a frame and gathers what the test needs straight
 * from the game objects; at milestones it also checks that the frame trace agrees. Shots go
 * through the real input path: AimAt turns the camera by mouse motion, and the loop presses and
 * releases the left button. The balance may change only twice, by the ticket at purchase and by
 * the reward with the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/shooting_range/CameraHandler.h"
#include "game/minigames/shooting_range/HitDetector.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUI.h"
#include "game/ui/ButtonSection.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"
#include "game/minigames/shooting_range/ShootingTarget.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"
#include "tests/support/TraceFrame.h"

namespace {

using engine::Input;
using engine::TouchControls;

// From the boot scene into the park's shooting range: walk into the booth, buy the first
// lesson, sit through the intro, aim at the stage-1 targets with mouse motion, fire with the
// left button, see the result and its pay, leave and walk back out.
class RangeScenario : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // The axis and the button are set through static calls, and a failed ASSERT can leave the test
    // in the middle of a walk or a shot. Both are let go here so that nothing stays held for the
    // next test.
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        Input::OnMouseButton(0, false);
        BootToCity::TearDown();
    }
    // -1 means that the value could not be read. It differs from stage 0, which means a handler
    // exists but no challenge is running.
    struct Frame {
        glm::vec3 position{0};
        float coins = -1;
        bool playerShown = false, hudShown = false, lesson = false, result = false, live = false;
        int stage = -1, hits = -1;
    };
    // Read straight from the game each frame; the trace (FrameTrace) only at the milestones, as
    // sampling it every frame costs more than the frame.
    Frame Step(bool trace = false) {
        StepFrames(1);
        Frame f;
        if (Local()) f.position = Local()->GetTransform().GetPosition();
        f.playerShown = Local() && Local()->GetGameObject().ActiveInHierarchy();
        ProgressManager* progress = ProgressManager::Instance();
        const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency("COIN_TYPE") : nullptr;
        f.coins = coins ? coins->Ammount : -1;
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        f.hudShown = hud && hud->PlayerHUDCanvas && hud->PlayerHUDCanvas->ActiveInHierarchy();
        if (const ShootingChallengeHandler* h = ShootingChallengeHandler::Instance()) {
            // Stages are counted from 1 here: currentStage 0 gives 1, and 0 is left for a
            // challenge that is not initialised. The test uses the return to 0 as the sign that
            // the challenge is over.
            f.stage = h->IsInitialized ? h->currentStage + 1 : 0;
            f.hits = h->hitCount;
            f.live = h->gameIsStarting;
        }
        if (const auto* ui = World().FindObjectOfType<ShootingChallengeUI>()) {
            f.lesson = ui->lessonScreen && ui->lessonScreen->ActiveInHierarchy();
            f.result = ui->resultScreen && ui->resultScreen->ActiveInHierarchy();
        }
        if (trace) {
            // The trace tells the same story.
            const engine::Value v = FrameTrace::Sample(World());
            const engine::Value* r = v.Find("shootingRange");
            // ASSERT macros need a function that returns void, so this is an EXPECT and the same
            // condition is tested again before r is used.
            EXPECT_TRUE(r && r->IsObject());
            if (r && r->IsObject()) {
                EXPECT_EQ(int(r->Find("stage")->AsDouble()), f.stage);
                EXPECT_EQ(int(r->Find("hits")->AsDouble()), f.hits);
                EXPECT_EQ(r->Find("lesson")->AsBool(), f.lesson);
                EXPECT_EQ(r->Find("result")->AsBool(), f.result);
            }
            // The HUD and the coins are compared only when the trace carries them.
            if (const engine::Value* h = v.Find("hud"); h && h->IsObject()) EXPECT_EQ(h->Find("shown")->AsBool(), f.hudShown);
            if (const engine::Value* c = v.Find("coins"); c && !c->IsNull()) EXPECT_EQ(float(c->AsDouble()), f.coins);
        }
        return f;
    }
    // Null both when no object has the name and when the object has no Button.
    engine::Button* FindButton(const char* name) {
        engine::GameObject* obj = World().FindObjectByName(name);
        return obj ? obj->GetComponent<engine::Button>() : nullptr;
    }
    // Mouse motion that turns the range camera toward `point`; true once it looks at it.
    bool AimAt(const glm::vec3& point) {
        auto* cam = World().FindObjectOfType<CameraHandler>();
        engine::Camera* main = engine::Camera::Main();
        if (!cam || !main) return false;
        const glm::vec3 d = point - main->GetTransform().GetPosition();
        // Yaw is measured from +z toward +x: a point straight along +z gives 0 degrees, one along
        // +x gives 90.
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        // Looking up is negative: a point 1 up and 1 ahead gives -45 degrees.
        const float pitch = -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
        // The camera keeps yaw in yInput and pitch in xInput, each named after the axis it turns
        // about.
        const float ex = yaw - cam->yInput, ey = pitch - cam->xInput;
        // 0.1 of a pixel a unit, times the frame and the camera's sensitivity.
        const float perPixel = 0.1f * 0.02f * cam->sensitivity;
        // Motion is limited to 40 pixels a call, so a large turn takes several frames. At a
        // sensitivity of 10, perPixel is 0.02: an error of 0.5 degrees asks for 25 pixels, while 3
        // degrees would ask for 150 and is cut to 40.
        Input::OnMouseMotion(std::clamp(ex / perPixel, -40.0f, 40.0f), std::clamp(-ey / perPixel, -40.0f, 40.0f));
        // Judged on the errors measured before this call's motion, which is sent even when the aim
        // is already within 0.4 degrees.
        return std::fabs(ex) < 0.4f && std::fabs(ey) < 0.4f;
    }
};

TEST_F(RangeScenario, ALessonIsBoughtShotPaidAndLeft) {
    Frame f = Step();
    auto* handler = ShootingChallengeHandler::Instance();
    ASSERT_NE(handler, nullptr) << "no range in the city";
    // Tops the balance up to 20 and leaves a larger one alone: a player with 5 coins gets 15.
    if (ProgressManager* progress = ProgressManager::Instance(); f.coins < 20)
        progress->UpdateCurrency("COIN_TYPE", 20 - f.coins);
    // Another frame is read so that coinsBefore includes the top-up.
    f = Step();
    const float coinsBefore = f.coins;
    const float ticket = handler->lessonLibrary->LessonLibrary.front()->TicketPrice;

    // Walk north into the booth.
    engine::GameObject* booth = World().FindObjectByName("Booth");
    ASSERT_NE(booth, nullptr);
    const glm::vec3 boothAt = booth->GetTransform().GetPosition();
    // Six units on the -z side of the booth with the identity rotation, which faces +z, so pushing
    // the axis forward leads him in.
    Local()->MoveController()->SetPositionAndRotation(boothAt + glm::vec3(0, 0.2f, -6), glm::quat(1, 0, 0, 0));
    StepSeconds(1.0f);
    TouchControls::SetAxis("Vertical", 1);
    for (int frame = 0; frame < 300 && !f.lesson; ++frame) f = Step();
    // Let go before the ASSERT, so he does not walk on while the booth's screen is open.
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_TRUE(f.lesson) << "the booth never opened; the player reached " << f.position.x << ", " << f.position.z;
    f = Step(true);
    EXPECT_FALSE(f.playerShown);
    EXPECT_FALSE(f.hudShown);
    EXPECT_EQ(f.coins, coinsBefore);

    // Buy the first lesson; the intro plays, then stage 1 is announced.
    engine::Button* buy = FindButton("buyButton");
    ASSERT_NE(buy, nullptr);
    buy->Press();
    f = Step();
    EXPECT_EQ(f.coins, coinsBefore - ticket);
    EXPECT_FALSE(f.lesson);
    // The balance is checked on each frame of the intro, so a second charge for the ticket would
    // be caught where it happens.
    for (int frame = 0; frame < 60 * 15 && f.stage != 1; ++frame) {
        f = Step();
        ASSERT_EQ(f.coins, coinsBefore - ticket) << "frame " << frame;
    }
    ASSERT_EQ(f.stage, 1) << "the challenge never started";
    EXPECT_FALSE(f.playerShown);
    // A stage is announced before shooting is allowed, so the test waits for live separately from
    // the stage number.
    for (int frame = 0; frame < 60 * 8 && !f.live; ++frame) f = Step();
    ASSERT_TRUE(f.live);

    // Aim at each standing target's head and fire one shot.
    const int stageTargets = handler->currentLessonData->Targets.front()->NumberOfTarget();
    int frame = 0, stage1Hits = -1;
    bool held = false;
    for (; frame < 60 * 60 && f.stage != 0; ++frame) {
        engine::GameObject* aimAt = nullptr;
        // Takes the first target that can be hit and stops there, so the aim stays on one target
        // until it is down. Empty entries are skipped, and aimAt stays null when no target is up.
        for (auto& t : handler->currentTargets)
            if (auto* target = t ? t->GetComponent<ShootingTarget>() : nullptr; target && target->IsHittable()) {
                for (auto* zone : t->GetComponentsInChildren<HitDetector>())
                    if (zone->Part() == HitPart::HEAD) aimAt = &zone->GetGameObject();
                break;
            }
        // The button is down for one frame and released in the next, so each shot is a fresh
        // press. No aiming is done in the release frame.
        if (held) {
            Input::OnMouseButton(0, false);
            held = false;
        } else if (aimAt && AimAt(aimAt->GetTransform().GetPosition())) {
            Input::OnMouseButton(0, true);
            held = true;
        }
        f = Step();
        if (f.stage == 1) ASSERT_LE(f.hits, stageTargets) << "frame " << frame;
        // hitCount runs on across stages, so the stage 1 total is taken once, on the first frame
        // seen in stage 2, before new hits are added to it.
        if (f.stage == 2 && stage1Hits < 0) {
            stage1Hits = handler->hitCount;
            f = Step(true);
        }
        ASSERT_LE(f.hits, handler->currentLessonData->MaxTarget()) << "frame " << frame;
        ASSERT_EQ(f.coins, coinsBefore - ticket) << "frame " << frame;
    }
    // The loop can end on a frame where the button is still down.
    Input::OnMouseButton(0, false);
    ASSERT_EQ(f.stage, 0) << "the challenge never ended; hits " << f.hits;
    EXPECT_EQ(stage1Hits, stageTargets) << "every stage-1 target hit";
    const int hits = handler->hitCount, heads = handler->headshotCount;
    EXPECT_GE(heads, stageTargets) << "aimed at the heads";

    // The result pays the reward.
    for (frame = 0; frame < 60 * 10 && !f.result; ++frame) {
        f = Step();
        // The reward may arrive in the same frame as the result screen, so the unchanged balance
        // is required only while the result is not showing.
        if (!f.result) ASSERT_EQ(f.coins, coinsBefore - ticket) << "no pay before the result, frame " << frame;
    }
    ASSERT_TRUE(f.result);
    f = Step(true);
    const auto lesson = handler->currentLessonData;
    // The expected pay comes from the lesson's own reward object and the handler's counts. This
    // checks that the right amount is paid, not the formula; the test for more than 0 keeps a
    // missing payment from passing.
    const int reward = lesson->Reward->GetReward(heads, hits, lesson->MaxTarget(), lesson->MaxGoldReward);
    EXPECT_GT(reward, 0);
    EXPECT_EQ(f.coins, coinsBefore - ticket + reward);

    // Leave after the board's countdown, back to the street with the HUD.
    auto* screens = World().FindObjectOfType<ShootingChallengeUI>();
    ASSERT_NE(screens, nullptr);
    ASSERT_NE(screens->buttonSection.Get(), nullptr);
    engine::Button* leave = screens->buttonSection->BtnLeave.button.Get();
    ASSERT_NE(leave, nullptr);
    // Leave can be visible before it can be pressed, so both conditions are awaited.
    for (frame = 0; frame < 60 * 20 && !(leave->GetGameObject().ActiveInHierarchy() && leave->IsInteractable()); ++frame)
        f = Step();
    ASSERT_TRUE(leave->IsInteractable()) << "the board's Leave never came up";
    leave->Press();
    for (frame = 0; frame < 120 && !f.playerShown; ++frame) f = Step();
    f = Step(true);
    EXPECT_TRUE(f.playerShown);
    EXPECT_TRUE(f.hudShown);
    EXPECT_FALSE(f.result);
    EXPECT_EQ(f.coins, coinsBefore - ticket + reward) << "leaving pays nothing more";
    // Kept as the starting point for measuring how far he walks in the 90 frames below.
    const glm::vec3 back = f.position;
    TouchControls::SetAxis("Vertical", -1);
    for (frame = 0; frame < 90; ++frame) f = Step();
    TouchControls::SetAxis("Vertical", 0);
    EXPECT_GT(glm::distance(f.position, back), 2.0f) << "walked back out";
    EXPECT_FALSE(f.lesson) << "walking out does not open the booth again";
}

}  // namespace
