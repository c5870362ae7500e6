/*
 * Runs the developer tools frame by frame in a small world and reads the results from the
 * components, the engine clock and the stored preferences. The fixture switches the tools on and
 * registers an empty scene for Play to load. Tests feed raw key and mouse events into Input, step
 * a frame so the components react, then release and step again before the next press. Input, the
 * time scale and the tools flag are static state, so the tear-down puts them back for the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SavedStateTestUtil.h"
#include "engine/cinema/FixedCamera.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevOnlyScreen.h"
#include "game/framework/dev/DevTools.h"
#include "game/framework/dev/DeviceInformationText.h"
#include "game/framework/dev/LookCamera.h"
#include "game/framework/dev/TimeController.h"
#include "game/framework/dev/VirtualCameraToggle.h"
#include "game/framework/profile/MissionTutorialProgress.h"

namespace {

using engine::Input;
using engine::KeyCode;

class DevTest : public SavedStateTest {
protected:
    void SetUp() override {
        SavedStateTest::SetUp();
        DevTools::SetEnabled(true);
        World().AddSystem(std::make_unique<engine::InputSystem>());
        // Play's scene, kept small here.
        World().Scenes().RegisterCodeScene(DevOnlyScreen::kTestScene, [](engine::Scene&) {});
    }
    void TearDown() override {
        // Some tests end with a key still held, such as U or D, and that must not leak into the
        // next test. The time scale is reset for the same reason, since tests leave it at other
        // values.
        Input::OnFocusLost();
        engine::Time::SetTimeScale(1);
        DevTools::SetEnabled(false);
        SavedStateTest::TearDown();
    }
    DevOnlyScreen* AddScreen() { return CreateObject("Dev")->AddComponent<DevOnlyScreen>(); }
    // Returns the group only when it was asked for. A null result means the canvas starts without
    // one, and the group added later is then read by name through Alpha.
    engine::CanvasGroup* AddCanvas(const std::string& name, bool withGroup) {
        engine::GameObject* go = CreateObject(name);
        go->AddComponent<engine::Canvas>();
        return withGroup ? go->AddComponent<engine::CanvasGroup>() : nullptr;
    }
    // Gives -1 when the object or its group is missing, which no real alpha equals, so a missing
    // group cannot pass for a fully hidden one.
    static float Alpha(const std::string& name) {
        engine::GameObject* go = engine::World::Get().FindObjectByName(name, true);
        engine::CanvasGroup* g = go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
        return g ? g->GetAlpha() : -1;
    }
    // Parses the stored text and not a running manager's profile, so it shows what was really
    // written. It gives -1 when the text cannot be read or has no coin entry.
    static float StoredCoins() {
        PlayerProfile p;
        if (!engine::FromJson(engine::Prefs::GetString(ProgressManager::PLAYER_DATA), p)) return -1;
        PlayerCurrency* c = p.GetCurrency("COIN_TYPE");
        return c ? c->Ammount : -1;
    }
};

TEST_F(DevTest, ToggleUIFadesEveryCanvasAndCollectsNewOnesOnTheNextCall) {
    DevOnlyScreen* screen = AddScreen();
    // Starting from true makes the first toggle the hiding one.
    screen->isActive = true;
    engine::CanvasGroup* own = AddCanvas("Hud", true);
    AddCanvas("Menu", false);
    StepFrames(1);

    screen->ToggleUI();
    EXPECT_FALSE(screen->isActive);
    EXPECT_FLOAT_EQ(Alpha("Hud"), DevOnlyScreen::kHiddenAlpha);
    EXPECT_FLOAT_EQ(Alpha("Menu"), DevOnlyScreen::kHiddenAlpha) << "a canvas without a group got none";
    EXPECT_EQ(World().FindObjectByName("Hud")->GetComponent<engine::CanvasGroup>(), own)
        << "its own group was not reused";

    AddCanvas("Popup", false);  // made between the calls
    screen->ToggleUI();
    EXPECT_TRUE(screen->isActive);
    for (const char* name : {"Hud", "Menu", "Popup"}) EXPECT_FLOAT_EQ(Alpha(name), 1) << name;
    // Three groups for three canvases: the second call added Popup without collecting Hud and Menu
    // again.
    EXPECT_EQ(screen->canvasGroups.size(), 3u);
}

TEST_F(DevTest, EraseEmptiesTheStoreAndNothingRunningWritesItBack) {
    ProgressManager* pm = AddProgressManager();
    engine::Prefs::SetString("G_Setting", "{}");
    StepFrames(1);
    // Makes sure there is a stored profile to erase; without it the checks below would pass for
    // nothing.
    ASSERT_FALSE(Stored().empty());
    DevOnlyScreen* screen = AddScreen();
    StepFrames(1);

    screen->ResetData();
    EXPECT_FALSE(engine::Prefs::HasKey(ProgressManager::PLAYER_DATA));
    // Changes the live profile after the erase, so the manager has something new to save.
    // ResetData must have stopped both the timed write and the quit write, or the erased key would
    // come back.
    pm->UpdateCurrency("COIN_TYPE", 50);
    StepSeconds(31);       // the periodic write
    World().NotifyQuit();  // and the quit write
    EXPECT_FALSE(engine::Prefs::HasKey(ProgressManager::PLAYER_DATA));
    EXPECT_FALSE(engine::Prefs::HasKey("G_Setting"));
    EXPECT_TRUE(Logged("restart"));
}

TEST_F(DevTest, PlayWithoutAProfileWritesOnlyTheRecordAndLoadsInitTest) {
    DevOnlyScreen* screen = AddScreen();
    // With the tutorial wanted, the record must say that neither tutorial is finished. No profile
    // is stored, and Play must not create one.
    screen->HasTutorial = true;
    StepFrames(1);
    screen->Play();
    StepFrames(1);
    // The name is spelled out here although the scene was registered through kTestScene, so a
    // change to that constant fails this test.
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "InitTest");
    EXPECT_FALSE(engine::Prefs::HasKey(ProgressManager::PLAYER_DATA));
    MissionTutorialProgress record;
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("reward-library"), record));
    EXPECT_FALSE(record.FinishMainMenuTutorial);
    EXPECT_FALSE(record.FinishGameplayTutorial);
    EXPECT_NE(DevOnlyScreen::instance.Get(), nullptr) << "the screen did not survive the load";
}

TEST_F(DevTest, PlayFillsTheStoredPurseOrLeavesAnUnreadableProfileAlone) {
    PlayerProfile stored;
    // No manager runs in this test, so Play has to edit the stored profile itself. The coins go
    // from 12 to kTestCoins, and the result is read before another frame is stepped.
    stored.playerCurrencies = {PlayerCurrency{"COIN_TYPE", 12}, PlayerCurrency{"GEM_TYPE", 3}};
    engine::Prefs::SetString(ProgressManager::PLAYER_DATA, engine::ToJson(stored));
    DevOnlyScreen* screen = AddScreen();
    StepFrames(1);
    screen->Play();
    EXPECT_EQ(StoredCoins(), DevOnlyScreen::kTestCoins);
    MissionTutorialProgress record;
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("reward-library"), record));
    EXPECT_TRUE(record.FinishMainMenuTutorial && record.FinishGameplayTutorial);

    // One text is cut-off JSON, the other only spaces. Both must stay exactly as they were, so
    // Play may not replace a profile it cannot read with a new one.
    for (const char* bad : {"{\"playerCurrencies\": [", "   "}) {
        engine::Prefs::SetString(ProgressManager::PLAYER_DATA, bad);
        screen->Play();
        EXPECT_EQ(engine::Prefs::GetString(ProgressManager::PLAYER_DATA), bad);
    }
}

TEST_F(DevTest, PlayGivesTheCoinsThroughTheRunningManagerSoLaterWritesKeepThem) {
    ProgressManager* pm = AddProgressManager();
    StepFrames(1);
    ASSERT_TRUE(pm->IsLoaded());
    DevOnlyScreen* screen = AddScreen();
    StepFrames(1);
    screen->Play();
    // The manager keeps its own copy of the profile in memory and writes that out later. If Play
    // changed only the stored text, the next timed or quit write would put the old coins back.
    EXPECT_EQ(pm->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, DevOnlyScreen::kTestCoins);
    StepSeconds(31);
    EXPECT_EQ(StoredCoins(), DevOnlyScreen::kTestCoins) << "after the periodic write";
    World().NotifyQuit();
    EXPECT_EQ(StoredCoins(), DevOnlyScreen::kTestCoins) << "after the quit write";
}

TEST_F(DevTest, OneScreenPerRun) {
    DevOnlyScreen* first = AddScreen();
    AddScreen();
    StepFrames(1);
    EXPECT_EQ(World().FindObjectsOfType<DevOnlyScreen>().size(), 1u);
    // The screen added first keeps the instance; the second is gone after one frame.
    EXPECT_EQ(DevOnlyScreen::instance.Get(), first);
}

TEST_F(DevTest, TimeScaleKeysWithDWinningAndTheScaleKeptWithin0To100) {
    auto* clock = CreateObject("Clock")->AddComponent<TimeController>();
    struct Case {
        std::initializer_list<KeyCode> keys;
        float from, expected;
    };
    // A takes 0.01 off per frame and S adds 0.01. D sets the scale to 1 even when another key is
    // held, so 0.5 with A and D ends at 1. From 0.005, A would reach -0.005 and is held at 0; from
    // 100, S stays at 100.
    for (const Case& c : {Case{{KeyCode::A}, 1, 0.99f}, Case{{KeyCode::S}, 1, 1.01f},
                          Case{{KeyCode::A, KeyCode::D}, 0.5f, 1}, Case{{KeyCode::S, KeyCode::D}, 2, 1},
                          Case{{KeyCode::A}, 0.005f, 0}, Case{{KeyCode::S}, 100, 100}}) {
        engine::Time::SetTimeScale(c.from);
        for (KeyCode k : c.keys) Input::OnKey(k, true);
        StepFrames(1);
        for (KeyCode k : c.keys) Input::OnKey(k, false);
        StepFrames(1);  // keys up: unchanged
        EXPECT_NEAR(engine::Time::TimeScale(), c.expected, 1e-5f) << "from " << c.from;
    }
    EXPECT_FLOAT_EQ(clock->difference, 0.01f);
}

TEST_F(DevTest, LookCameraClampsThePitchAndUJumpsUp) {
    engine::GameObject* go = CreateObject("Look");
    auto* look = go->AddComponent<LookCamera>();
    StepFrames(1);
    // Both motions are far beyond the limit. The second pass starts at the upper limit and has to
    // cross the whole range to the lower one.
    for (float dy : {100000.0f, -100000.0f}) {
        Input::OnMouseButton(1, true);
        Input::OnMouseMotion(0, dy);
        StepFrames(1);
        Input::OnMouseButton(1, false);
        StepFrames(1);
        const float expected = dy > 0 ? LookCamera::kPitchLimit : -LookCamera::kPitchLimit;
        EXPECT_FLOAT_EQ(look->rotY, expected);
        // The transform's x angle has the opposite sign to rotY and may be given a full turn away.
        // For a rotY of 30, x could read -30 or 330; the sums 0 and 360 both leave a remainder of
        // 0.
        EXPECT_NEAR(std::remainder(go->GetTransform().GetLocalEulerAngles().x + expected, 360.0f), 0, 0.05f);
    }
    // The pitch still sits at the lower limit from the loop, so an upward motion would show if it
    // were applied.
    Input::OnMouseMotion(0, 500);  // without the right button: no look
    StepFrames(1);
    EXPECT_FLOAT_EQ(look->rotY, -LookCamera::kPitchLimit);
    Input::OnKey(KeyCode::U, true);
    StepFrames(1);
    EXPECT_EQ(go->GetTransform().GetLocalPosition(), glm::vec3(0, LookCamera::kJumpHeight, 0));
}

TEST_F(DevTest, TabSwitchesTheOrbitAndFixedCamerasByPriority) {
    auto* orbit = CreateObject("Orbit")->AddComponent<engine::FreeLookCamera>();
    auto* fixed = CreateObject("Back")->AddComponent<engine::FixedCamera>();
    // These priorities favour the fixed camera on purpose, to show that the toggle sets its own
    // values, 10 for the chosen camera and 9 for the other, before any key is pressed.
    orbit->priority = 3;
    fixed->priority = 30;
    auto* toggle = CreateObject("Toggle")->AddComponent<VirtualCameraToggle>();
    toggle->freeLookCamera = orbit;
    toggle->virtualCameraBack = fixed;
    StepFrames(1);
    EXPECT_EQ(toggle->CameraType, 0);
    EXPECT_EQ(orbit->priority, 10);
    EXPECT_EQ(fixed->priority, 9);
    // Each press flips the type once. The frame after the release must not flip it again, and it
    // makes the next press a new one.
    for (int expected : {1, 0, 1}) {
        Input::OnKey(KeyCode::Tab, true);
        StepFrames(1);
        Input::OnKey(KeyCode::Tab, false);
        StepFrames(1);
        EXPECT_EQ(toggle->CameraType, expected);
        EXPECT_EQ(orbit->priority, expected == 0 ? 10 : 9);
        EXPECT_EQ(fixed->priority, expected == 0 ? 9 : 10);
    }
}

TEST_F(DevTest, DeviceLineOnTheFirstFrameThenEverySecondAndKeptWithoutACamera) {
    engine::GameObject* label = CreateObject("Device");
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("start");
    label->AddComponent<DeviceInformationText>();
    StepFrames(1);
    EXPECT_EQ(text->GetText(), "start") << "no main camera: the text stays";

    engine::GameObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    engine::Camera* camera = cam->AddComponent<engine::Camera>();
    // Just over a second, so that a refresh falls due now that a main camera exists.
    StepSeconds(1.1f);
    const std::string line = text->GetText();
    const std::string size =
        std::to_string(camera->PixelWidth()) + "x" + std::to_string(camera->PixelHeight());
    EXPECT_EQ(line, DeviceInformationText::OperatingSystem() + " / " +
                        DeviceInformationText::GraphicsDevice() + " / " + size);
    // Marks the text by hand, so the next refresh is visible. After 0.5 seconds the mark must
    // remain; after 1.1 in all it must be overwritten with the same line.
    text->SetText("changed");
    StepSeconds(0.5f);
    EXPECT_EQ(text->GetText(), "changed") << "refreshed before a second went by";
    StepSeconds(0.6f);
    EXPECT_EQ(text->GetText(), line);
}

TEST_F(DevTest, WithoutTheFlagNothingShowsOrActs) {
    // Undoes what the fixture switched on, before the components are added.
    DevTools::SetEnabled(false);
    DevOnlyScreen* screen = AddScreen();
    CreateObject("Clock")->AddComponent<TimeController>();
    engine::Time::SetTimeScale(0.5f);
    // D would set the scale to 1 if the controller acted, so a scale still at 0.5 proves that it
    // ignored the key.
    Input::OnKey(KeyCode::D, true);
    StepFrames(2);
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(DevOnlyScreen::instance.Get(), nullptr);
}

}  // namespace
