/*
 * Loads the main menu and garage scenes into a test world and drives them by pressing their
 * buttons, then checks which screens are active, what the coin displays read and which scenes
 * load. The fixture builds the catalogue, profile and settings first, because the scenes are
 * loaded on top of them, and then looks up the screens the tests share. Navigation is checked as
 * one continuous walk, so each step depends on the state the previous one left. Layout, a bare
 * home screen and the quick-play load are checked separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/ShopUIContext.h"
#include "game/framework/SceneLoader.h"
#include "game/framework/SettingManager.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/ui/FakeItemHolderUI.h"
#include "game/ui/SafeAreaPosition.h"
#include "game/ui/TopBarContext.h"
#include "game/ui/UIMenuManager.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::EventTape;

// The two menu scenes over the catalogue and managers the boot scene leaves behind, 40 coins in the
// profile.
class MainMenu : public gridtown::testing::WorldFixture {
protected:
    // SetUp fills these once the scenes are loaded. They are plain pointers to components the
    // world owns, so they must not be used after a test replaces the menu scenes.
    ProgressManager* progress = nullptr;
    UIMenuManager* menu = nullptr;
    HomeScene* home = nullptr;
    ShopUIContext* shops = nullptr;
    CarCustomizeContext* customise = nullptr;
    TopBar* topBar = nullptr;

    // The order matters: systems and managers come first and get a frame to start, then the coins
    // are set, and only then are the scenes loaded, so the displays can start from 40. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        // The boot scene's catalogue, which the shops are built from.
        auto* shop = CreateObject("Catalogue")->AddComponent<ShopItemManager>();
        shop->resourceLibaryData = engine::LoadAsset<ResourceLibaryData>("data/catalogue/ShopLibrary.json");
        shop->weaponLibrary = engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        CreateObject("Settings")->AddComponent<SettingManager>();
        StepFrames(1);
        // The profile may have no coin entry yet, and GetCurrency then gives null. An entry is
        // added first so that the next line has something to write to.
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 40;
        // Additive loading keeps the managers created above and lets both menu scenes exist side
        // by side.
        ASSERT_NE(World().Scenes().LoadScene("MainMenu", engine::LoadSceneMode::Additive), nullptr);
        ASSERT_NE(World().Scenes().LoadScene("Mainmenu_Garage", engine::LoadSceneMode::Additive), nullptr);
        StepFrames(2);
        menu = World().FindObjectOfType<UIMenuManager>();
        ASSERT_NE(menu, nullptr);
        home = menu->homeSceneContext->homeScene.Get();
        // The casts reach the concrete contexts whose panels the tests press. A context of another
        // type gives null, which the last ASSERT in this method catches.
        shops = dynamic_cast<ShopUIContext*>(menu->ShopUIContext.Get());
        customise = dynamic_cast<CarCustomizeContext*>(menu->CarCustomizeContext.Get());
        topBar = World().FindObjectOfType<TopBar>();
        ASSERT_TRUE(home && shops && customise && topBar);
    }
    // Which of home, clothes, vehicle, weapon and customisation are shown.
    std::string Shown() const {
        std::string out;
        // Names are joined in the fixed order of the calls below, so two open screens would read
        // "home vehicle" and fail a comparison with either one alone. ActiveSelf looks at the
        // object's own switch and ignores its parents.
        auto add = [&](engine::Component* c, const char* name) {
            if (c && c->GetGameObject().ActiveSelf()) out += out.empty() ? name : std::string(" ") + name;
        };
        add(home, "home");
        add(shops->shopUIElement.Get(), "clothes");
        add(shops->ShopVehicleElement.Get(), "vehicle");
        add(shops->weaponShopUIElement.Get(), "weapon");
        add(customise->carUIElement.Get(), "customise");
        return out;
    }
    static void Press(const ButtonUI& b) { b.button->Press(); }
};

TEST_F(MainMenu, TheShopRowSpreadsOverTheScreenAndTheHomeKeepsBelowTheBanner) {
    auto* row = home->GetGameObject().GetComponentsInChildren<FakeItemHolderUI>().front();
    engine::HorizontalLayoutGroup* layout = row->layoutGroup.Get();
    ASSERT_NE(layout, nullptr);
    float canvasScale = 1;
    // The walk does not stop at the first canvas, so the outermost one found on the way to the
    // root decides the scale. With no canvas the scale stays 1.
    for (engine::Transform* t = &row->GetTransform(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject().GetComponent<engine::Canvas>()) canvasScale = c->RootCanvas()->scaleFactor;
    // The row's 1158 units are scaled to pixels, the spare pixels split into three gaps, and the
    // gap turned back into canvas units. A 1920 pixel screen at scale 0.5 gives (1920 - 579) / 3 /
    // 0.5 = 894.
    EXPECT_NEAR(layout->spacing, (engine::Screen::Width() - 1158 * canvasScale) / 3 / canvasScale, 1e-3f);

    auto& rect = engine::RectTransform::Of(home->GetGameObject());
    // A negative top offset pulls the upper edge down by the banner's height. No frame is stepped
    // between the call and the check, so the change has to apply at once, both when the height is
    // set and when it is cleared.
    SafeAreaPosition::SetTopHeight(90);
    EXPECT_EQ(rect.GetOffsetMax().y, -90);
    SafeAreaPosition::SetTopHeight(0);
    EXPECT_EQ(rect.GetOffsetMax().y, 0);
}

TEST_F(MainMenu, ShopsHideHomeAndCustomisationReturnsToTheVehicleShop) {
    // The steps run in order and each starts on the screen the last one left, so they cannot be
    // reordered alone. The first does nothing and checks the starting screen. The lambdas look up
    // their buttons only when their step runs.
    struct Step {
        std::function<void()> act;
        const char* shown;
    } steps[] = {
        {[] {}, "home"},
        {[this] { Press(home->BtnShops[0]); }, "clothes"},
        {[this] { Press(shops->shopUIElement->BtnBack); }, "home"},
        {[this] { Press(home->BtnShops[1]); }, "vehicle"},
        {[this] { Press(shops->ShopVehicleElement->customizeBtn); }, "customise"},
        {[this] { Press(customise->carUIElement->closeBtn); }, "vehicle"},
        {[this] { Press(shops->ShopVehicleElement->BtnBack); }, "home"},
        {[this] { Press(home->BtnShops[2]); }, "weapon"},
        {[this] { Press(shops->weaponShopUIElement->closeBtn); }, "home"},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.act();
        StepFrames(1);
        EXPECT_EQ(Shown(), s.shown) << "step " << n++;
    }
    // The car chosen by the customise step is still held after the walk has returned home and gone
    // through the weapon shop.
    EXPECT_EQ(customise->currentId, "CAR_COMPACT");

    // Settings open over home, which stays shown.
    Press(home->BtnSetting);
    StepFrames(1);
    EXPECT_TRUE(menu->settingContext->IsOpen());
    EXPECT_EQ(Shown(), "home");
}

TEST_F(MainMenu, EveryAddButtonGrantsFiveHundredAndEveryDisplayFollows) {
    // Reads six displays, including those on screens that are hidden at the time, so the hidden
    // ones must follow the balance as well. No frame is stepped before reading, so the text has to
    // change during the press itself.
    auto shownEverywhere = [&](const std::string& text) {
        for (const CurrencyUI* coins : {&home->CoinUI, &topBar->CoinUI, &shops->shopUIElement->CoinUI,
                                        &shops->ShopVehicleElement->CoinUI, &shops->weaponShopUIElement->CoinUI,
                                        &customise->carUIElement->CoinUI})
            EXPECT_EQ(coins->textCount->GetText(), text);
    };
    shownEverywhere("40");
    Press(home->CoinUI.BtnAdd);
    shownEverywhere("540");
    // Two more grants from two different screens: 540 + 500 + 500 = 1540. The weapon shop is
    // opened in between so that its own button is pressed while it is showing.
    Press(topBar->CoinUI.BtnAdd);
    Press(home->BtnShops[2]);
    Press(shops->weaponShopUIElement->CoinUI.BtnAdd);
    shownEverywhere("1540");
    EXPECT_FLOAT_EQ(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, 1540);
}

TEST_F(MainMenu, AShopButtonWithoutAGroupOnlyClicks) {
    HomeScene* bare = CreateObject("BareHome")->AddComponent<HomeScene>();
    HomeScene::ButtonShop b;
    b.button = CreateObject("Button")->AddComponent<engine::Button>();
    bare->BtnShops.push_back(b);
    EventTape tape;
    // The tape starts watching before Initialize, so an event raised during setup would be caught
    // as well as one from the press.
    tape.Watch(bare->OnBtnShopEvt, [](const std::string& id) { return "shop " + id; });
    bare->Initialize();
    bare->BtnShops[0].button->Press();
    EXPECT_TRUE(tape.entries.empty());
}

TEST_F(MainMenu, QuickPlayLoadsOnlyItsSceneOnceHoweverOftenItIsPressed) {
    CreateObject("Loader")->AddComponent<SceneLoader>();  // waits for a tutorial record that never comes
    StepFrames(1);
    // Declared before the tape, whose handler writes to it by reference, so the list outlives the
    // handler.
    std::vector<std::string> loaded;
    EventTape tape;
    // Bound after SetUp has finished, so the two menu scenes are not in the list and only loads
    // caused by the presses are recorded.
    tape.Bind(World().Scenes().SceneLoaded, [&](engine::Scene* s, engine::LoadSceneMode) { loaded.push_back(s->Name()); });
    menu->NameSceneLoad = "UiDemo";
    // Both presses land in the same frame, before the first load can finish. Comparing the whole
    // list afterwards proves both that UiDemo loaded once and that nothing else loaded.
    Press(home->BtnQuickPlay);
    Press(home->BtnQuickPlay);
    for (int i = 0; i < 30; ++i) StepFrames(1);
    EXPECT_EQ(loaded, std::vector<std::string>{"UiDemo"});
    EXPECT_EQ(World().FindObjectOfType<UIMenuManager>(), nullptr) << "the menu is replaced";
}

}  // namespace
