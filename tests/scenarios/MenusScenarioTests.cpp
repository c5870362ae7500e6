/*
 * Presses the buttons of the phone, the map, the settings and the main menu, and follows the
 * effects through the frame trace. Buttons are pressed on the widgets themselves, so no pointer or
 * layout is involved; only the Tab key goes through the input. The city tests start from a
 * finished tutorial record, while the menu test starts from an open one and then skips it. Effects
 * that take time, such as fades, intros and scene loads, are watched frame by frame with a cap on
 * the frames.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/customisation/ShopUIContext.h"
#include "game/framework/SettingManager.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportManager.h"
#include "game/player/FrameTrace.h"
#include "game/ui/PhoneModuleUI.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIGamePlayManager.h"
#include "game/ui/UIMenuManager.h"
#include "tests/support/SkipMainMenuTutorial.h"
#include "tests/support/BootToCity.h"

namespace {

using engine::TouchControls;

// One frame of the trace, as far as the menus go.
struct Tape {
    glm::vec3 position{0};
    bool hudShown = false;
    bool phoneOpen = false;
    float fadeAlpha = 0;
    bool navigation = false, popup = false, settings = false;
    // One value for each setting, 1 for medium and 2 for high in the tests below; empty when the
    // trace has no preset.
    std::vector<int> preset;
};

// Without a hud object the HUD fields keep their defaults, as happens before the HUD exists. The
// menus object, by contrast, is required in each sample.
Tape Read(engine::World& world) {
    const engine::Value v = FrameTrace::Sample(world);
    Tape t;
    t.position = gridtown::testing::TraceFrame::Read(world).position;
    if (const engine::Value* h = v.Find("hud"); h && h->IsObject()) {
        t.hudShown = h->Find("shown")->AsBool();
        t.fadeAlpha = float(h->Find("fadeAlpha")->AsDouble());
        if (const engine::Value* p = h->Find("phoneOpen"); p && p->IsBool()) t.phoneOpen = p->AsBool();
    }
    const engine::Value* m = v.Find("menus");
    // An ASSERT needs a function returning void, so the failure is recorded with EXPECT and the
    // function then leaves by hand, before the lookups below would use a null pointer.
    EXPECT_TRUE(m && m->IsObject());
    if (!m || !m->IsObject()) return t;
    auto flag = [&](const char* key) {
        const engine::Value* f = m->Find(key);
        return f && f->IsBool() && f->AsBool();
    };
    t.navigation = flag("navigation");
    t.popup = flag("popup");
    t.settings = flag("settings");
    if (const engine::Value* p = m->Find("preset"); p && p->IsArray())
        for (size_t i = 0; i < p->Size(); ++i) t.preset.push_back(int(p->At(i).AsDouble()));
    return t;
}

// A returning player (gameplay tutorial done) in the city: the phone, the map, fast travel and
// the graphics settings.
class MenusCityScenario : public gridtown::testing::BootToCity {
protected:
    // The record is seeded between the base setup and Boot, because the boot reads it to choose
    // the city over the menu. Both pointers are asserted here, so the tests use them unchecked.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(hud, nullptr);
        phone = World().FindObjectOfType<PhoneModuleUI>(true);
        ASSERT_NE(phone, nullptr) << "the city's HUD holds the phone";
    }
    Tape Frame() {
        StepFrames(1);
        return Read(World());
    }
    // Press and release each get a frame of their own, so the game sees one full key press. The
    // phone may still be opening on return, which is why callers step on before using it.
    void Tab() {
        TouchControls::PressKey("Tab");
        Frame();
        TouchControls::ReleaseKey("Tab");
        Frame();
    }
    UIGamePlayManager* hud = nullptr;
    PhoneModuleUI* phone = nullptr;
};

TEST_F(MenusCityScenario, TabMapAPlaceAndFastTravelFadeMoveThePlayerAndComeBack) {
    Tab();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Read(World()).phoneOpen);
    // The panel must be open and the phone closed in the very next frame, but the HUD gets one
    // frame more to hide, hence the second step.
    phone->NavigationBtn.button->Press();
    Tape t = Frame();
    EXPECT_TRUE(t.navigation);
    EXPECT_FALSE(t.phoneOpen);
    t = Frame();
    EXPECT_FALSE(t.hudShown) << "the touch input hides under the panel";

    UINavigationInfo* nav = hud->navigationInfo.Get();
    UINavigationInfoSlot* gym = nullptr;
    for (const auto& slot : nav->Slots())
        if (slot && slot->idNav == "GYM") gym = slot.Get();
    ASSERT_NE(gym, nullptr);
    int travelled = 0;
    float alphaAtTravel = -1;
    // The fade is sampled inside the callback, since the loop below sees only the state at the end
    // of a frame. The lambda writes to locals by reference, so it must not fire after the test has
    // returned.
    nav->OnFastTravelEvt.Add(hud, [&](const std::string& id) {
        ++travelled;
        alphaAtTravel = Read(World()).fadeAlpha;
        EXPECT_EQ(id, "GYM");
    });
    gym->IntroButton.button->Press();
    EXPECT_TRUE(Frame().popup);
    nav->popupNavigation->FastTravelBtn.button->Press();

    std::shared_ptr<TeleportData> target;
    // The teleport table uses its own ids: the place GYM on the map is TRAVEL_GYM here.
    ASSERT_TRUE(TeleportManager::Instance()->TryGetTeleprortDataById("TRAVEL_GYM", target));
    std::vector<float> alphas;
    // Both times are measured from the press of the travel button, and -1 means not yet. Each is
    // set once, so later frames cannot move it, and shownAt counts only after the arrival because
    // the HUD's return has to follow it.
    float arrivedAt = -1, shownAt = -1, t0 = engine::Time::RealtimeSinceStartup();
    for (int i = 0; i < 250; ++i) {
        t = Frame();
        const float now = engine::Time::RealtimeSinceStartup() - t0;
        alphas.push_back(t.fadeAlpha);
        if (arrivedAt < 0 && glm::distance(t.position, target->pointTeleport) < 1.0f) arrivedAt = now;
        if (arrivedAt >= 0 && shownAt < 0 && t.hudShown) shownAt = now;
    }
    EXPECT_EQ(travelled, 1);
    EXPECT_GT(alphaAtTravel, 0.99f) << "reported while the screen is opaque, before the fade-out";
    // Half a second and one second make 1.5 s; the bound of 1.4 leaves a tenth for frame timing.
    EXPECT_GE(arrivedAt, 1.4f) << "0.5 s of ad, then 1 s to opaque";
    EXPECT_GE(shownAt, arrivedAt);
    EXPECT_LT(glm::distance(Read(World()).position, target->pointTeleport), 1.0f);
    EXPECT_FLOAT_EQ(alphas.back(), 0) << "clear again";
    EXPECT_TRUE(t.hudShown);
    EXPECT_FALSE(t.navigation);
}

// The arcade's row on the map plays its two intros: the flight outside, then the staged interior,
// loaded additively for the intro and gone after it; the HUD root hides for them.
TEST_F(MenusCityScenario, TheArcadePlaceOnTheMapPlaysItsIntrosAndBringsTheHudBack) {
    Tab();
    for (int i = 0; i < 30; ++i) Frame();
    phone->NavigationBtn.button->Press();
    Frame();
    UINavigationInfo* nav = hud->navigationInfo.Get();
    UINavigationInfoSlot* arcade = nullptr;
    for (const auto& slot : nav->Slots())
        if (slot && slot->idNav == "ARCADE") arcade = slot.Get();
    ASSERT_NE(arcade, nullptr);
    arcade->IntroButton.button->Press();
    ASSERT_TRUE(Frame().popup);
    nav->popupNavigation->IntroBtn.button->Press();

    auto sceneLoaded = [&](const char* name) { return World().Scenes().GetSceneByName(name) != nullptr; };
    auto introPlaying = [&] {
        const engine::Value v = FrameTrace::Sample(World());
        const engine::Value* p = v.Find("introPlaying");
        return p && p->IsBool() && p->AsBool();
    };
    bool sawIntro = false, sawInterior = false, hudHiddenDuring = true, was = false;
    int ends = 0;
    // Runs until the intro flag has been up and dropped again, for at most 2400 frames. The
    // variable was holds the flag of the frame before, so a drop is counted once. The flag has to
    // stay up across both intros: a gap of one frame between them would end the loop before the
    // interior was seen.
    for (int i = 0; i < 60 * 40 && !(sawIntro && !was); ++i) {
        StepFrames(1);
        const bool now = introPlaying();
        if (now) {
            sawIntro = true;
            // The accumulated result turns false on a single frame with the HUD root active and
            // cannot recover.
            hudHiddenDuring &= !hud->GetGameObject().ActiveSelf();
        }
        sawInterior |= now && sceneLoaded("ArcadeInterior");
        if (was && !now) ++ends;
        was = now;
    }
    EXPECT_TRUE(sawIntro) << "the map's intro button starts the arcade's intros";
    EXPECT_TRUE(sawInterior) << "the staged interior is loaded while they play";
    EXPECT_TRUE(hudHiddenDuring);
    EXPECT_EQ(ends, 1);
    // Leaves the unloading of the interior some frames after the flag has dropped.
    StepFrames(30);
    EXPECT_FALSE(sceneLoaded("ArcadeInterior"));
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf()) << "the HUD root is back after the intros";
}

TEST_F(MenusCityScenario, SettingsFromThePhoneToHighAreStoredAppliedAndSurviveARestart) {
    Tab();
    phone->SettingBtn->Press();
    Tape t = Frame();
    EXPECT_TRUE(t.settings);
    EXPECT_FALSE(t.hudShown);
    EXPECT_EQ(t.preset, (std::vector<int>{1, 1, 1, 1})) << "a first run is medium";
    TableSetting* table = hud->settingContext->tableSetting.Get();
    // One step on the first row takes all four values from 1 to 2, so this row acts as the overall
    // preset and not as a single setting.
    table->Row(0)->BtnNext.button->Press();
    table->BtnSave.button->Press();
    t = Frame();
    EXPECT_FALSE(t.settings);
    EXPECT_TRUE(t.hudShown);
    EXPECT_EQ(t.preset, (std::vector<int>{2, 2, 2, 2}));
    SettingPreset stored;
    // Checks the stored text as well as the running state, since the restart below depends on what
    // was written.
    ASSERT_TRUE(engine::FromJson(engine::Prefs::GetString("G_Setting"), stored));
    EXPECT_EQ(stored, SettingPreset::All(2));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60) << "the render resolution follows high";

    // The HUD and phone pointers date from before the restart, so the check afterwards goes
    // through the trace alone.
    Restart();
    EXPECT_EQ(Read(World()).preset, (std::vector<int>{2, 2, 2, 2}));
}

// A returning player whose main-menu tutorial is still open boots into the menu.
class MenusBootScenario : public gridtown::testing::WorldFixture {
protected:
    // The open tutorial is what makes the boot stop at the menu. It is skipped once the TopBar
    // exists, so that its lessons do not get in the way of the buttons, and two more frames let
    // the skip take effect.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        gridtown::testing::SeedTutorialRecord(false, true);
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        for (int frame = 0; frame < 600 && !World().FindObjectOfType<TopBar>(); ++frame) StepFrames(1);
        gridtown::testing::SkipMainMenuTutorial(World());
        StepFrames(2);
    }
};

TEST_F(MenusBootScenario, TheMenuAndGarageLoadAndQuickPlayReachesTheCity) {
    // The garage is loaded alongside the menu, so both scenes must be present at once.
    ASSERT_NE(World().Scenes().GetSceneByName("MainMenu"), nullptr);
    ASSERT_NE(World().Scenes().GetSceneByName("Mainmenu_Garage"), nullptr);
    auto* menu = World().FindObjectOfType<UIMenuManager>();
    ASSERT_NE(menu, nullptr);
    HomeScene* home = menu->homeSceneContext->homeScene.Get();
    TopBar* bar = World().FindObjectOfType<TopBar>();

    home->BtnSetting.button->Press();
    StepFrames(1);
    EXPECT_TRUE(Read(World()).settings);
    menu->settingContext->tableSetting->BtnExit.button->Press();

    const std::string before = home->CoinUI.textCount->GetText();
    bar->CoinUI.BtnAdd.button->Press();
    // No frame is stepped between the press and the check, so the coin texts have to update within
    // the press itself. Both displays must show the same balance, whichever one was clicked.
    EXPECT_EQ(std::stoi(home->CoinUI.textCount->GetText()), std::stoi(before) + 500);
    EXPECT_EQ(bar->CoinUI.textCount->GetText(), home->CoinUI.textCount->GetText());

    auto* shops = dynamic_cast<ShopUIContext*>(menu->ShopUIContext.Get());
    // Entry 1 opens the vehicle shop: home hides at once, and that shop's back button brings it
    // back.
    home->BtnShops[1].button->Press();
    EXPECT_FALSE(home->GetGameObject().ActiveSelf());
    shops->ShopVehicleElement->BtnBack.button->Press();
    EXPECT_TRUE(home->GetGameObject().ActiveSelf());

    home->BtnQuickPlay.button->Press();
    for (int frame = 0; frame < 600 && World().Scenes().ActiveSceneName() != "City"; ++frame) StepFrames(1);
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "City");
    // The menu has to be unloaded by then, not merely lose its place as the active scene.
    EXPECT_EQ(World().Scenes().GetSceneByName("MainMenu"), nullptr);
}

}  // namespace
