/*
 * Drives the developer screen and the tools of the InitTest scene by pressing their buttons and
 * keys, then checks what reaches the preferences store. The developer flag has to be on before the
 * boot, so the fixture sets it while being constructed. One test follows the test coins through
 * the scene load, a timed write and the quit write. The other erases the data and checks that
 * running on and quitting do not bring it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/cinema/FixedCamera.h"
#include "engine/cinema/FreeLookCamera.h"
#include "engine/input/Input.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevOnlyScreen.h"
#include "game/framework/dev/DevTools.h"
#include "game/framework/dev/DeviceInformationText.h"
#include "game/framework/dev/LookCamera.h"
#include "game/framework/dev/VirtualCameraToggle.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/TestMissionBuilder.h"
#include "tests/support/BootToCity.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::LogCapture;

// The game started with --dev-tools: the boot scene's developer screen over the city.
class DevToolsRun : public gridtown::testing::BootToCity {
protected:
    // The constructor runs before SetUp boots the game, and the destructor after TearDown, so the
    // flag covers the whole run and does not leak into later tests.
    DevToolsRun() { DevTools::SetEnabled(true); }
    ~DevToolsRun() override { DevTools::SetEnabled(false); }
    DevOnlyScreen* Screen() const { return DevOnlyScreen::instance.Get(); }
    // Parses the saved record instead of asking the live profile, so it shows what was really
    // written. Returns -1 if the record cannot be parsed or has no coin entry.
    static float StoredCoins() {
        PlayerProfile p;
        if (!engine::FromJson(engine::Prefs::GetString(ProgressManager::PLAYER_DATA), p)) return -1;
        PlayerCurrency* c = p.GetCurrency("COIN_TYPE");
        return c ? c->Ammount : -1;
    }
};

TEST_F(DevToolsRun, PlayOpensInitTestWithItsToolsAndTheCoinsStay) {
    DevOnlyScreen* screen = Screen();
    ASSERT_NE(screen, nullptr) << "no developer screen after the boot";
    ASSERT_TRUE(screen->GetGameObject().ActiveInHierarchy());
    ASSERT_NE(screen->playButton.Get(), nullptr);

    screen->toggleUIButton->Press();
    // Hiding only lowers the alpha. The screen stays active, so the same button can be pressed
    // again to bring it back.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(screen->GetGameObject()),
                    DevOnlyScreen::kHiddenAlpha);
    screen->toggleUIButton->Press();

    screen->playButton->Press();
    StepFrames(2);
    ASSERT_EQ(World().Scenes().ActiveSceneName(), "InitTest");
    // Comparing pointers proves that the very same screen survived the scene change, not that a
    // new one took its place.
    EXPECT_EQ(Screen(), screen) << "the screen was not kept across the load";
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount,
              DevOnlyScreen::kTestCoins);

    // InitTest's tools run: the device line, the free camera, Tab, the mission panel.
    auto* device = World().FindObjectOfType<DeviceInformationText>();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->GetComponent<engine::Text>()->GetText().find(" / "), std::string::npos);
    auto* look = World().FindObjectOfType<LookCamera>();
    ASSERT_NE(look, nullptr);
    // The key is down for one frame only, and the camera must have moved by the end of it.
    engine::Input::OnKey(engine::KeyCode::U, true);
    Step();
    engine::Input::OnKey(engine::KeyCode::U, false);
    EXPECT_EQ(look->GetTransform().GetLocalPosition().y, LookCamera::kJumpHeight);
    auto* toggle = World().FindObjectOfType<VirtualCameraToggle>();
    ASSERT_NE(toggle, nullptr);
    engine::Input::OnKey(engine::KeyCode::Tab, true);
    Step();
    engine::Input::OnKey(engine::KeyCode::Tab, false);
    Step();
    EXPECT_EQ(toggle->CameraType, 1);
    // The camera with the higher priority is expected to win, so after one Tab the back camera
    // must outrank the free look one.
    EXPECT_GT(toggle->virtualCameraBack->priority, toggle->freeLookCamera->priority);

    auto* missions = World().FindObjectOfType<TestMissionBuilder>();
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(MissionCore::ISystemOfMission::Instance(), nullptr) << "InitTest has no side-mission service";
    // Created just before the presses, so the mission line found below comes from them and not
    // from the boot.
    LogCapture log(engine::LogLevel::Info);
    missions->addButton->Press();
    missions->showButton->Press();
    EXPECT_NE(log.Find(engine::LogLevel::Info, {"Mission ID: ", " - status: "}), "");

    // Runs long enough for the periodic write to happen, so the stored coins are checked after
    // that path and again after the quit path.
    StepSeconds(31);
    EXPECT_EQ(StoredCoins(), DevOnlyScreen::kTestCoins) << "after the periodic write";
    World().NotifyQuit();
    EXPECT_EQ(StoredCoins(), DevOnlyScreen::kTestCoins) << "after the quit write";
}

TEST_F(DevToolsRun, EraseThenQuitLeavesTheStoreEmpty) {
    // Without a stored profile to begin with, finding the store empty at the end would prove
    // nothing.
    ASSERT_TRUE(engine::Prefs::HasKey(ProgressManager::PLAYER_DATA));
    Screen()->resetDataButton->Press();
    EXPECT_NE(Screen()->statusText->GetText().find("restart"), std::string::npos);
    // Lets the game run on between the erase and the quit, so that a write in either stretch would
    // put a key back and fail the loop below.
    StepSeconds(2);
    World().NotifyQuit();
    for (const char* key :
         {ProgressManager::PLAYER_DATA, "MissionTutorialProgress", "G_Setting", "SAVE_POINT_PLAYER"})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

}  // namespace
