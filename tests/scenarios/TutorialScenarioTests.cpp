/*
 * Takes the booted city through three starting states of the tutorial: a player past both
 * tutorials whose phone hints are still open, a new profile playing the gameplay tutorial, and a
 * new profile under the developer skip. The fixtures put their state in place before the boot,
 * because the tests check what the boot makes of it. From there the tests step frames and read
 * singletons, the frame trace, preferences and the profile. In all three states the pre-game
 * routine shows whether the city went on or is being held back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/INavigationHint.h"
#include "game/framework/ITutorialManager.h"
#include "game/player/FrameTrace.h"
#include "game/characters/CharacterInventory.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "engine/ui/Button.h"
#include "game/tutorials/director/Popup.h"
#include "game/tutorials/director/TutorialManager.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/world/events/IngameEventAuthor.h"
#include "game/world/hideouts/HideoutManager.h"
#include "game/world/hideouts/HideoutPointController.h"
#include "tests/support/BootToCity.h"

namespace {

// Boots a player past both tutorials who has not seen the city's hints yet.
class HintScenario : public gridtown::testing::BootToCity {
protected:
    // Calls Boot itself, after the tutorial record, the deleted hint keys and the UI are in place,
    // so that the city comes up with them.
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        // The test later expects hint_call_vehicle and vehicle_navigation to read 1. Deleting them
        // first means those values must have been written during this run.
        for (const char* key : {"hint_healing", "hint_call_vehicle", "vehicle_navigation"}) engine::Prefs::DeleteKey(key);
        engine::InstallUi(World());  // pointer clicks, as the game installs them
        Boot();
    }
    // A pointer click in the middle of the overlay's highlight (1280x720 screen pixels).
    void ClickHighlight() {
        engine::RectTransform* hl = TutorialSystem::Instance()->blackImage.Get();
        ASSERT_NE(hl, nullptr);
        glm::vec3 c[4];
        hl->GetWorldCorners(c);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const glm::vec3 at = (c[0] + c[2]) * 0.5f;
        engine::InputSystem* input = engine::InputSystem::Current();
        // The move is queued ahead of the press, so the press lands on the highlight and not where
        // the pointer was before.
        input->Queue(engine::InputEvent::MouseMoveTo(at.x, at.y));
        input->Queue(engine::InputEvent::Button(0, true));
        // A frame between press and release lets the UI see the button go down before it comes up.
        StepFrames(1);
        input->Queue(engine::InputEvent::Button(0, false));
        StepFrames(1);
    }
};

// Polls the overlay until the navigation hint reports itself finished, noting a lesson's id when
// it first appears and clicking its highlight until the lesson is marked finished. The order of
// the noted ids is the main result.
TEST_F(HintScenario, ThePhoneHintsAreWalkedThroughOnceByClicksOnTheHighlights) {
    TutorialSystem* overlay = TutorialSystem::Instance();
    ASSERT_NE(overlay, nullptr) << "the overlay comes from the boot scene";
    ASSERT_NE(INavigationHint::Instance(), nullptr);
    ASSERT_NE(ITutorialManager::Instance(), nullptr);
    EXPECT_TRUE(ITutorialManager::Instance()->HasPlayerFinishTutorial());
    std::vector<std::string> lessons;
    std::string shown;
    // The budget counts passes, not frames: a pass that clicks steps two frames, one that doesn't
    // click steps one.
    for (int frame = 0; frame < 600 && !INavigationHint::Instance()->IsFinishVehicleNavigation(); ++frame) {
        const std::string id = overlay->ActiveLessonId();
        const engine::Value traced = FrameTrace::Sample(World());
        const engine::Value* lesson = traced.Find("tutorial") ? traced.Find("tutorial")->Find("lesson") : nullptr;
        ASSERT_NE(lesson, nullptr);
        // The trace writes null when no lesson is up while the overlay gives an empty id, so null
        // is turned into an empty string before the two are compared.
        EXPECT_EQ(lesson->IsNull() ? std::string() : lesson->AsString(), id) << frame;
        // Forgetting the id when the overlay empties lets the same lesson be noted again if it
        // returns after a gap.
        if (id.empty()) shown.clear();
        if (!id.empty() && !overlay->markAsFinished) {
            // The landing can cost health, so the heal hint may share the overlay: not asserted here.
            if (id != shown && id != "hint_healing") lessons.push_back(id);
            shown = id;
            EXPECT_TRUE(overlay->CanvasEnabled()) << id;
            EXPECT_TRUE(overlay->blackImage->GetGameObject().ActiveSelf()) << id << ": the control is highlighted";
            ClickHighlight();
            // ClickHighlight has already stepped the world, so the step below is skipped.
            continue;
        }
        StepFrames(1);
    }
    // hint_use_phone is expected twice, once ahead of each of the other two lessons, so a set of
    // ids would not be enough.
    EXPECT_EQ(lessons, (std::vector<std::string>{"hint_use_phone", "hint_call_vehicle", "hint_use_phone",
                                                 "hint_check_destination"}));
    EXPECT_TRUE(INavigationHint::Instance()->IsFinishVehicleNavigation());
    EXPECT_EQ(engine::Prefs::GetInt("hint_call_vehicle"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("vehicle_navigation"), 1);
    StepSeconds(1);
    EXPECT_FALSE(overlay->CanvasEnabled());
    auto* events = World().FindObjectOfType<IngameEventAuthor>();
    ASSERT_NE(events, nullptr);
    StepSeconds(3);
    EXPECT_TRUE(events->PreGameDone()) << "the pre-game routine went on after the navigation hint";

    // The hideouts are on for this player, and one stands by the spawn.
    auto* hideouts = HideoutManager::Instance();
    ASSERT_NE(hideouts, nullptr);
    ASSERT_FALSE(hideouts->hideoutPoints.empty());
    for (const auto& h : hideouts->hideoutPoints) EXPECT_TRUE(h->GetGameObject().ActiveSelf());

    // A restart shows none of the phone hints again.
    Restart();
    StepSeconds(2);
    // The singletons are asked for again here, as the overlay pointer taken before the restart
    // must not be relied on after it.
    EXPECT_TRUE(TutorialSystem::Instance()->ActiveLessonId().empty());
    EXPECT_TRUE(INavigationHint::Instance()->IsFinishVehicleNavigation());
}

class NewPlayerScenario : public gridtown::testing::BootToCity {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already set when the
    // base class boots.
    NewPlayerScenario() { newProfile = true; }
};

// A new profile plays the gameplay tutorial: no hideout and no hint while it runs, and the
// pre-game routine waits for it.
TEST_F(NewPlayerScenario, ANewPlayerPlaysTheTutorialWithHideoutsOffAndNoHint) {
    auto* manager = World().FindObjectOfType<TutorialManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ITutorialManager::Instance(), manager);
    EXPECT_TRUE(manager->isActived());
    EXPECT_FALSE(manager->HasPlayerFinishTutorial());
    auto* hideouts = HideoutManager::Instance();
    ASSERT_NE(hideouts, nullptr);
    for (const auto& h : hideouts->hideoutPoints) EXPECT_FALSE(h->GetGameObject().ActiveSelf());
    StepSeconds(3);
    EXPECT_TRUE(TutorialSystem::Instance()->ActiveLessonId().empty()) << "the intro cutscene, no lesson";
    auto* events = World().FindObjectOfType<IngameEventAuthor>();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->PreGameDone()) << "the pre-game routine waits for the tutorial";

    // The first trigger decided: a later skip request neither skips nor hands out the kit.
    const size_t owned = ProgressManager::Instance()->CurrentProfile().inventories.size();
    // isActived turns false here although no tutorial was finished. The unchanged record and item
    // count below are what show that nothing was skipped.
    manager->TriggerTutorialByType(2);
    EXPECT_FALSE(manager->isActived());
    StepSeconds(1);
    const MissionTutorialProgress* record = AchievementRewardManager::Instance()->SubMissionTutorialProgress();
    EXPECT_FALSE(record->FinishGameplayTutorial);
    EXPECT_FALSE(record->FinishMainMenuTutorial);
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().inventories.size(), owned);
}

// A new profile started with the developer switch: the City's tutorial manager skips at once.
class SkipSwitchScenario : public gridtown::testing::BootToCity {
protected:
    SkipSwitchScenario() { newProfile = true; }
    void SetUp() override {
        // Must come before the base SetUp, since the boot inside it is where the tutorial manager
        // acts on the switch.
        TutorialManager::SetDeveloperSkip(true);
        BootToCity::SetUp();
    }
    void TearDown() override {
        // The switch is static and outlives the fixture; left on, it would make later tests in the
        // same process skip the tutorial too.
        TutorialManager::SetDeveloperSkip(false);
        BootToCity::TearDown();
    }
};

TEST_F(SkipSwitchScenario, ANewProfileStartsPastBothTutorialsWithTheStarterKit) {
    auto* manager = World().FindObjectOfType<TutorialManager>();
    ASSERT_NE(manager, nullptr);
    // The welcome popup closes only once it has been up for its time.
    Popup* popup = manager->popup.Get();
    ASSERT_NE(popup, nullptr) << "the City places the skip's popup";
    ASSERT_TRUE(popup->content && popup->closeButton);
    for (int frame = 0; frame < 600 && !popup->content->ActiveSelf(); ++frame) StepFrames(1);
    ASSERT_TRUE(popup->content->ActiveSelf()) << "the skip shows the popup";
    // This first click must be refused. Without it the test could not tell a timed popup from one
    // that closes at any moment.
    popup->closeButton->onClick.Invoke();
    EXPECT_TRUE(popup->content->ActiveSelf()) << "too early to close";
    // Steps just past the popup's minimum time: a timeShowPopup of 2 would give 2.1 seconds.
    StepSeconds(manager->timeShowPopup + 0.1f);
    popup->closeButton->onClick.Invoke();
    EXPECT_FALSE(popup->content->ActiveSelf());
    EXPECT_FALSE(manager->isActived()) << "the skip path, not the tutorial";
    const engine::Value traced = FrameTrace::Sample(World());
    const engine::Value* tutorial = traced.Find("tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->Find("gameplayDone")->AsBool());
    EXPECT_TRUE(tutorial->Find("mainMenuDone")->AsBool());
    const PlayerProfile& profile = ProgressManager::Instance()->CurrentProfile();
    for (const char* id : {"ASSAULT_RIFLE", "BASEBALL_BAT", "SHIRT_BASIC", "CAR_COMPACT"})
        EXPECT_NE(std::find(profile.inventories.begin(), profile.inventories.end(), id), profile.inventories.end()) << id;
    const CharacterInventory* inventory = Local()->InventoryController();
    ASSERT_NE(inventory, nullptr);
    const auto rifle = std::find_if(inventory->InventorySlots.begin(), inventory->InventorySlots.end(),
                                    [](const InventorySlot& slot) { return slot.Id == "ASSAULT_RIFLE"; });
    ASSERT_NE(rifle, inventory->InventorySlots.end());
    // The rounds are divided between two fields of the slot, so their sum is compared: 30 in one
    // and 90 in the other would count as 120.
    EXPECT_EQ(rifle->CurrentAttack + rifle->TotalAttack, TutorialManager::kStarterRounds);
    EXPECT_LT(glm::distance(Local()->GetTransform().GetPosition(), manager->posFirstSpawn), 1.0f);

    // A later trigger neither plays nor skips again.
    const size_t owned = profile.inventories.size();
    // isActived becomes true this time, so it can't show that nothing was replayed. The item
    // count, taken before the call and compared a second later, shows that the kit was not handed
    // out again.
    manager->TriggerTutorial();
    EXPECT_TRUE(manager->isActived());
    StepSeconds(1);
    EXPECT_EQ(ProgressManager::Instance()->CurrentProfile().inventories.size(), owned);
    auto* events = World().FindObjectOfType<IngameEventAuthor>();
    ASSERT_NE(events, nullptr);
    StepSeconds(3);
    EXPECT_TRUE(events->PreGameDone()) << "the pre-game routine goes on";
}

}  // namespace
