/*
 * Runs the main menu tutorial over four plain buttons and checks which shops it visits, what it
 * stores and what it pays out. Stored preferences and the tutorial record are prepared first, then
 * a director is created and stepped for some seconds; presses and finish events are collected in
 * two lists and compared. The record, the preferences and the profile live longer than a single
 * director, so a test with several runs has to set them up again between runs. Later tests cover
 * single shop commands, the overlay and a menu that goes away in mid-run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "tests/support/BootToCity.h"
#include "tests/support/EventTape.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A shop tutorial over plain buttons: each flow presses its own button, so the presses tell
// which flows ran. No overlay: every lesson ends at once.
class MainMenuTutorialTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The first flag says the main menu tutorial is done, the second the gameplay tutorial.
        // This pair is the one state in which the director runs, and it is seeded before the store
        // component exists.
        gridtown::testing::SeedTutorialRecord(false, true);
        auto* shop = CreateObject("Shop")->AddComponent<ShopItemManager>();
        shop->resourceLibaryData =
            ContentDatabase::Get().LoadAsset<ResourceLibaryData>("data/catalogue/ShopLibrary.json");
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // A profile may lack the currency, and Coins() and the next line use the pointer
        // unchecked, so it is added first.
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 100;
        store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "MissionTutorialProgress";
        // The order matters: Make picks the buttons by index, 0 for weapons, 1 for clothes, 2 for
        // the garage and 3 for play.
        for (const char* name : {"weapon", "clothes", "garage", "play"}) {
            Button* b = CreateObject(name)->AddComponent<Button>();
            b->onClick.AddListener([this, name] { pressed.push_back(name); });
            buttons.push_back(b);
        }
        finished.Watch(MainMenuTutorial::OnMainMenuTutorialFinish, [](const std::string& s) { return s; });
    }
    static std::shared_ptr<IButton> Press(Button* b) {
        auto c = std::make_shared<DefaultButton>();
        c->btn = Ref<Button>(b);
        return c;
    }
    static TutorialStep Step(std::vector<std::shared_ptr<IButton>> commands) {
        TutorialStep s;
        // The overlay test registers a lesson under this same id; with no overlay in the world the
        // step just passes.
        s.idStep = "lesson";
        s.targetCommandBtns = std::move(commands);
        return s;
    }
    // Stored before the component starts, as a previous run would have left them.
    MainMenuTutorial* Make(size_t garageSteps = MainMenuTutorial::kGarageSteps, size_t purchaseCommands = 2) {
        auto* t = CreateObject("Tutorial")->AddComponent<MainMenuTutorial>();
        t->WeaponTutorial = {Step({Press(buttons[0])})};
        t->ClothesTutorial = {Step({Press(buttons[1])})};
        // Step 1 is the purchase step and takes purchaseCommands commands, the others one. By
        // default that is 11 steps with 10 + 2 = 12 commands. The copies inside one step are the
        // same shared command object.
        for (size_t i = 0; i < garageSteps; ++i)
            t->VehicleTutorial.push_back(Step(
                std::vector<std::shared_ptr<IButton>>(i == 1 ? purchaseCommands : 1, Press(buttons[2]))));
        t->playModeButton = Ref<Button>(buttons[3]);
        return t;
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    bool Done() {
        // False as well when the store has no progress record, so a missing record reads as not
        // finished.
        return store->SubMissionTutorialProgress() &&
               store->SubMissionTutorialProgress()->FinishMainMenuTutorial;
    }

    ProgressManager* progress = nullptr;
    AchievementRewardManager* store = nullptr;
    std::vector<Button*> buttons;
    std::vector<std::string> pressed;
    gridtown::testing::EventTape finished;
};

// The thresholds are 0, 1 and 3: a stored 3 runs the garage again; a stored text reads as none.
TEST_F(MainMenuTutorialTest, StoredProgressPicksTheFirstShopToRun) {
    struct Case {
        const char* name;
        std::function<void()> store;
        std::vector<std::string> pressed, finished;
        int stepAfter;
    };
    // The garage's commands but the three that take a car-screen cell (there is no car screen),
    // then play.
    auto with = [&](std::vector<std::string> head) {
        // 12 garage commands less the 3 that need a car-screen cell leave 9 presses.
        std::vector<std::string> all = std::move(head);
        for (int i = 0; i < 9; ++i) all.push_back("garage");
        all.push_back("play");
        return all;
    };
    const Case cases[] = {
        {"absent",
         [] { Prefs::DeleteKey("keyUpdateStepTut"); },
         with({"weapon", "clothes"}),
         {"1_weapon_shop", "2_clothes_shop", "3_final"},
         3},
        {"0",
         [] { Prefs::SetInt("keyUpdateStepTut", 0); },
         with({"weapon", "clothes"}),
         {"1_weapon_shop", "2_clothes_shop", "3_final"},
         3},
        {"1",
         [] { Prefs::SetInt("keyUpdateStepTut", 1); },
         with({"clothes"}),
         {"2_clothes_shop", "3_final"},
         3},
        {"2", [] { Prefs::SetInt("keyUpdateStepTut", 2); }, with({}), {"3_final"}, 3},
        {"3", [] { Prefs::SetInt("keyUpdateStepTut", 3); }, with({}), {"3_final"}, 3},
        {"text",
         [] { Prefs::SetString("keyUpdateStepTut", "2"); },
         with({"weapon", "clothes"}),
         {"1_weapon_shop", "2_clothes_shop", "3_final"},
         3},
    };
    for (const Case& c : cases) {
        gridtown::testing::SeedTutorialRecord(false, true);
        // The case before has marked the tutorial as done, so the record is seeded again and the
        // store component reads it anew. The c.store() below is a different thing: the case's own
        // function that writes the preference.
        store->Load();
        c.store();
        pressed.clear();
        finished.Clear();
        MainMenuTutorial* t = Make();
        StepSeconds(10);
        EXPECT_EQ(pressed, c.pressed) << c.name;
        EXPECT_EQ(finished.entries, c.finished) << c.name;
        EXPECT_EQ(Prefs::GetInt("keyUpdateStepTut"), c.stepAfter) << c.name;
        EXPECT_TRUE(Done()) << c.name;
        EXPECT_FALSE(t->Running()) << c.name;
        // The old director goes before the next case starts; otherwise two of them could press the
        // same buttons.
        World::Destroy(&t->GetGameObject());
        StepFrames(1);
    }
    EXPECT_TRUE(Logged("\"keyUpdateStepTut\" is not an integer"));
}

// The grant is remembered in keyUpdateCurrency, apart from the tutorial's own progress, so a
// forced second run through TestTut finds it set and pays nothing.
TEST_F(MainMenuTutorialTest, CoinsAreGrantedOnceAcrossRuns) {
    Make();
    StepSeconds(10);
    EXPECT_EQ(Coins(), 100 + 15000);
    EXPECT_EQ(Prefs::GetInt("keyUpdateCurrency"), 1);
    MainMenuTutorial* again = Make();
    again->TestTut();
    StepSeconds(10);
    EXPECT_EQ(Coins(), 100 + 15000) << "a second director adds nothing";
}

TEST_F(MainMenuTutorialTest, NothingRunsUnlessOnlyTheGameplayTutorialIsDone) {
    for (bool mainMenuDone : {false, true}) {
        // The same value goes in both flags, giving neither tutorial done and then both done. The
        // coin check shows that the grant is held back too, not just the presses.
        gridtown::testing::SeedTutorialRecord(mainMenuDone, mainMenuDone);
        store->Load();
        pressed.clear();
        MainMenuTutorial* t = Make();
        StepSeconds(5);
        EXPECT_TRUE(pressed.empty()) << mainMenuDone;
        EXPECT_EQ(Coins(), 100) << mainMenuDone;
        World::Destroy(&t->GetGameObject());
        StepFrames(1);
    }
}

// A garage flow the data cannot drive is left out, logged; the shops before it still run and
// the tutorial still ends.
TEST_F(MainMenuTutorialTest, AGarageFlowTooShortIsSkippedWithALogLine) {
    struct Case {
        size_t steps, purchaseCommands;
        const char* log;
    };
    // One case is a step short, the other has 11 steps but a single purchase command, so the two
    // requirements are tested separately.
    for (const Case& c : {Case{10, 2, "the garage flow has 10 steps, 11 needed"},
                          Case{11, 1, "the garage flow's purchase step has 1 commands, 2 needed"}}) {
        gridtown::testing::SeedTutorialRecord(false, true);
        store->Load();
        // Forgets the progress the earlier case stored, so that both cases begin at the weapon
        // shop.
        Prefs::DeleteKey("keyUpdateStepTut");
        pressed.clear();
        MainMenuTutorial* t = Make(c.steps, c.purchaseCommands);
        StepSeconds(5);
        // "play" is missing too: that press belongs to the garage flow and is dropped with it.
        EXPECT_EQ(pressed, (std::vector<std::string>{"weapon", "clothes"})) << c.log;
        EXPECT_TRUE(Logged(c.log)) << c.log;
        EXPECT_TRUE(Done()) << c.log;
        World::Destroy(&t->GetGameObject());
        StepFrames(1);
    }
}

// An item command keeps the button it was handed; a shop command for an offer the catalogue
// lacks changes nothing and says so; each command plays one click sound either way.
TEST_F(MainMenuTutorialTest, CommandsPressTheItemButtonAndSkipUnknownOffers) {
    Button* item = CreateObject("Item")->AddComponent<Button>();
    int itemPresses = 0;
    item->onClick.AddListener([&] { ++itemPresses; });
    DefaultButton pick;
    EXPECT_TRUE(pick.isRealBtn());
    // Being handed an item replaces the command's own button. The later Run() without an argument
    // presses the item again, which makes two presses.
    pick.Run(item);
    EXPECT_FALSE(pick.isRealBtn());
    pick.Run();
    EXPECT_EQ(itemPresses, 2);

    ButtonBuyWeapon unknown;
    unknown.id = "SHOP_NO_SUCH_GUN";
    EXPECT_FALSE(unknown.isRealBtn());
    unknown.Run();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Logged("no shop offer 'SHOP_NO_SUCH_GUN' in the catalogue; the step is skipped"));

    ButtonBuyWeapon bat;
    // The offer and the item it gives have different ids, SHOPBASEBALLBAT and BASEBALL_BAT. The
    // price is 200, so 1000 coins would pay for a second bat and the refusal below is due to
    // owning it.
    bat.id = "SHOPBASEBALLBAT";
    progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 1000;
    bat.Run();
    EXPECT_TRUE(progress->IsHaveItem("BASEBALL_BAT"));
    EXPECT_EQ(Coins(), 1000 - 200);
    bat.Run();
    EXPECT_EQ(Coins(), 1000 - 200) << "owned: refused, nothing taken";
}

// Leaving the menu in the middle of a lesson: the overlay, which outlives the menu, goes off and
// the tutorial stays unfinished for the next start.
TEST_F(MainMenuTutorialTest, AMenuLeftMidLessonTurnsTheOverlayOff) {
    GameObject* root = CreateObject("Overlay");
    auto* canvas = root->AddComponent<Canvas>();
    auto* overlay = root->AddComponent<TutorialSystem>();
    overlay->canvas = Ref<Canvas>(canvas);
    overlay->canvasGroup = Ref<CanvasGroup>(root->AddComponent<CanvasGroup>());
    auto lesson = std::make_shared<TutorialSystemData>();
    // Must equal the idStep that Step() sets, as this links the director's step to the overlay's
    // lesson.
    lesson->IDTutorial = "lesson";
    lesson->type = TutorialSystemData::CLICK | TutorialSystemData::AT_HINT;
    overlay->TutorialsData.push_back(lesson);
    StepFrames(1);

    MainMenuTutorial* t = Make();
    // Enough frames for the first weapon step to open its lesson. It then waits for a click, so no
    // button has been pressed when the menu goes away.
    StepFrames(3);
    ASSERT_EQ(overlay->ActiveLessonId(), "lesson");
    ASSERT_TRUE(overlay->CanvasEnabled());
    World::Destroy(&t->GetGameObject());
    StepFrames(2);
    EXPECT_FALSE(overlay->CanvasEnabled());
    EXPECT_EQ(overlay->ActiveLessonId(), "");
    EXPECT_FALSE(Done());
    EXPECT_TRUE(pressed.empty());
}

// PLAY may unload the menu at once: the tutorial still counts as done and is not run again.
TEST_F(MainMenuTutorialTest, APlayPressThatUnloadsTheMenuStillFinishesTheTutorial) {
    // A stored 2 goes straight to the garage, which ends with the play press.
    Prefs::SetInt("keyUpdateStepTut", 2);
    MainMenuTutorial* t = Make();
    // The click destroys the director while it is still handling that press, so progress, the
    // record and the finish event must not depend on a later frame of it. The test itself does not
    // touch t after this.
    buttons[3]->onClick.AddListener([t] { World::Destroy(&t->GetGameObject()); });
    StepSeconds(10);
    EXPECT_EQ(pressed.back(), "play");
    EXPECT_EQ(Prefs::GetInt("keyUpdateStepTut"), 3);
    EXPECT_TRUE(Done());
    EXPECT_EQ(finished.entries, (std::vector<std::string>{"3_final"}));
}

}  // namespace
