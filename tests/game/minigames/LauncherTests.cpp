/*
 * Launches minigames from a cabinet and from a dance floor through one MinigameManager and checks
 * what the launchers change while a game runs and after it quits. The fixture registers one
 * library entry for each launcher, and both entries open the tape template, so the launched game
 * logs the host's calls to GameTape. Tests call OnInteract and QuitMiniGame themselves and then
 * read the launchers' flags and props. The last test leaves the host aside and samples a
 * ButtonArcade pulse frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/minigames/host/ButtonArcade.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/minigames/host/TriggerDanceStageGame.h"
#include "game/ui/CameraFade.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/AmbientSoundLandmark.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

class LauncherTest : public WorldFixture {
protected:
    // The fields are wired before the first frame because the components start on it; a reference
    // set after StepFrames would come too late for anything read at start.
    void SetUp() override {
        WorldFixture::SetUp();
        // Must exist before a launch: the templates/TapeGame.json address below resolves against
        // the root this object installs.
        content_ = std::make_unique<TestContentRoot>();
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        host->miniGameLibrary = std::make_shared<MiniGameLibrary>();
        for (const char* id : {"au_game", "cabinet"}) {
            auto d = std::make_shared<MiniGameData>();
            d->ID = id;
            d->gameData.address = "templates/TapeGame.json";
            host->miniGameLibrary->datas.push_back(d);
        }
        engine::GameObject* floorObj = CreateObject("DanceFloor");
        floor = floorObj->AddComponent<TriggerDanceStageGame>();
        floor->idMinigame = "au_game";
        fx = CreateObject("FloorFX");
        floor->objFX = fx;
        engine::GameObject* landmarkObj = CreateObject("Landmark");
        landmark = landmarkObj->AddComponent<AmbientSoundLandmark>();
        item = landmarkObj->AddComponent<AmbientSoundItem>();
        landmark->soundItem = item;
        cabinet = CreateObject("Cabinet")->AddComponent<MinigameInteractive>();
        cabinet->idMinigame = "cabinet";
        screen = CreateObject("Screen");
        // Starts hidden so that a later active state can be put down to the cabinet.
        screen->SetActive(false);
        cabinet->objects.push_back(engine::Ref<engine::GameObject>(screen));
        floor->soundLandmark = landmark;
        StepFrames(1);  // the floor starts and follows the host
    }
    void TearDown() override {
        content_.reset();
        WorldFixture::TearDown();
    }
    // Tests opt in to a fade by calling this; without it the world has no CameraManager and the
    // floor finds no fade. The fade sits on the same object as the camera that targetCamera names.
    CameraFade* AddCamera() {
        engine::GameObject* camObj = CreateObject("MainCamera");
        auto* cam = camObj->AddComponent<engine::Camera>();
        auto* fade = camObj->AddComponent<CameraFade>();
        auto* cameras = CreateObject("Cameras")->AddComponent<CameraManager>();
        cameras->targetCamera = cam;
        return fade;
    }

    std::unique_ptr<TestContentRoot> content_;
    MinigameManager* host = nullptr;
    TriggerDanceStageGame* floor = nullptr;
    engine::GameObject* fx = nullptr;
    AmbientSoundLandmark* landmark = nullptr;
    AmbientSoundItem* item = nullptr;
    MinigameInteractive* cabinet = nullptr;
    engine::GameObject* screen = nullptr;
};

// The second OnInteract arrives while the first game is still running and must be ignored.
// TapeGame logs "frameRate" at each read, so a second launch would show up as a second entry.
TEST_F(LauncherTest, ACabinetLaunchesOnceShowsItsPropsAndFreesItselfAtQuit) {
    cabinet->OnInteract(nullptr);
    cabinet->OnInteract(nullptr);
    EXPECT_EQ(std::count(GameTape().begin(), GameTape().end(), "frameRate"), 1);
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_EQ(cabinet->currentControl.Get(), nullptr);  // no control object to spawn
    host->QuitMiniGame();
    EXPECT_FALSE(cabinet->isInteract);
    EXPECT_FALSE(screen->ActiveSelf());
}

// Steps a frame after AddCamera so the camera objects have started before the floor looks for the
// fade.
TEST_F(LauncherTest, TheFloorFadesTheCameraOnItsFirstLaunchOnly) {
    CameraFade* fade = AddCamera();
    StepFrames(1);
    floor->OnInteract(nullptr);
    EXPECT_TRUE(fade->startFade);
    EXPECT_EQ(floor->cameraFade.Get(), fade);
    host->QuitMiniGame();
    EXPECT_FALSE(floor->isInteract);
    // The flag is lowered by hand and the running routines are stopped, so a raised flag after the
    // second launch could come from nothing but a new fade.
    fade->startFade = false;
    fade->StopAllRoutines();
    floor->OnInteract(nullptr);
    EXPECT_FALSE(fade->startFade);
    EXPECT_TRUE(floor->isInteract);
}

TEST_F(LauncherTest, WithoutACameraFadeTheFloorLaunchesUnfaded) {
    floor->OnInteract(nullptr);
    EXPECT_NE(host->CurrentGame(), nullptr);
    EXPECT_EQ(floor->cameraFade.Get(), nullptr);
}

// The cabinet starts the game, so the floor can learn of it through the host alone; its own
// OnInteract is never called here.
TEST_F(LauncherTest, TheFloorGoesQuietForAnyGameAndIsFreedAtItsQuit) {
    floor->isInteract = true;  // a stale flag the quit must clear
    cabinet->OnInteract(nullptr);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(item->state, SoundState::Pause);
    host->QuitMiniGame();
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_FALSE(floor->isInteract);
    EXPECT_EQ(item->state, SoundState::Continue);
}

// Runs a pulse on its own object.
class PulseHost : public engine::Component {
public:
    // Held by value: the button supplies the AnimEffect routine, while the component around it is
    // what can start and stop it.
    ButtonArcade button;
};

// With the time scale at 0 a pulse driven by scaled time would stay at 1. From rest to 0.7, up to
// 1.3 and back is 1.2 of travel, or 30 frames at 0.04 a frame, so 150 frames cover about five
// swings.
TEST_F(LauncherTest, APulseSwingsBetweenItsLimitsOnRealTimeWhileTheGameIsFrozen) {
    auto* runner = CreateObject("Menu")->AddComponent<PulseHost>();
    runner->button.btn = CreateObject("Button");
    engine::Time::SetTimeScale(0);
    runner->button.pulseRoutine = runner->StartRoutine(runner->button.AnimEffect());
    // Both extremes start at the rest scale, so a pulse that never moves fails the two limit
    // checks.
    float lowest = 1, highest = 1;
    bool shrankFirst = false;
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        const float s = runner->button.btn->GetTransform().GetLocalScale().x;
        // By the third frame the scale has moved clear of 1, which tells the direction of the
        // first swing.
        if (i == 2) shrankFirst = s < 1;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    // The time scale is global, so it goes back to 1 for the tests that follow.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(shrankFirst);
    // At 2 per second and 1/50 s frames a step is 0.04: the limits hold to within one step.
    EXPECT_NEAR(lowest, 0.7f, 0.041f);
    EXPECT_NEAR(highest, 1.3f, 0.041f);
    // Stopped before Release, so the routine cannot change the scale again after the button has
    // gone back to 1.
    runner->StopRoutine(runner->button.pulseRoutine);
    runner->button.Release();
    EXPECT_FLOAT_EQ(runner->button.btn->GetTransform().GetLocalScale().x, 1);
}

}  // namespace
}  // namespace gridtown::testing
