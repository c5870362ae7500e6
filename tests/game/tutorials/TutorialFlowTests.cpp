/*
 * Drives the tutorial steps, both hint modules, the reward popup and the cutscene director through
 * a test world whose frames are stepped by hand. Most fixtures share one bare overlay: a test adds
 * lessons to its list, starts a step, hint or director, steps time, then compares recorded
 * callbacks, preference keys and active objects with what it expects. Preference keys and static
 * events outlive a single test object, so the fixtures that use them delete the keys before
 * starting and remove their listeners at the end. Records and lessons are put in place before the
 * object that reads them initialises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/story/MissionSystem.h"
#include "game/tutorials/cutscenes/CinematicManager.h"
#include "game/tutorials/cutscenes/SubData.h"
#include "game/tutorials/director/CutsceneAndTutorialManager.h"
#include "game/tutorials/hints/HintModule.h"
#include "game/tutorials/hints/HintModuleVer2.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/tutorials/popup/PopupReceivedController.h"
#include "game/tutorials/steps/TutorialNewPlayerSteps.h"
#include "tests/support/BootToCity.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using T = TutorialSystemData;
using Steps = TutorialNewPlayerSteps;

namespace {

// An overlay whose lessons all end on their first update, unless told to wait for a click.
class FlowTest : public gridtown::testing::WorldFixture {
protected:
    // The overlay gets just a canvas and a canvas group here. It has no lesson library, so a
    // lesson exists for a test only after AddLesson has pushed it.
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* root = CreateObject("Overlay");
        canvas = root->AddComponent<Canvas>();
        overlay = root->AddComponent<TutorialSystem>();
        overlay->canvas = Ref<Canvas>(canvas);
        overlay->canvasGroup = Ref<CanvasGroup>(root->AddComponent<CanvasGroup>());
    }
    // The time scale is global. Without this reset a test that pauses the game would leave the
    // next one paused too.
    void TearDown() override {
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // With the default bits a lesson ends by itself, so a step finishes without input. The
    // returned pointer is the one the overlay holds: changing its type later changes the lesson
    // the overlay will load.
    std::shared_ptr<T> AddLesson(const std::string& id, int bits = T::AUTO_CLEAR) {
        auto l = std::make_shared<T>();
        l->IDTutorial = id;
        l->type = bits;
        overlay->TutorialsData.push_back(l);
        return l;
    }
    // One frame passes before the steps are handed out, so a test calls them on a component that
    // has already been through a frame.
    Steps* MakeSteps() {
        auto* s = CreateObject("Steps")->AddComponent<Steps>();
        StepFrames(1);
        return s;
    }
    Canvas* canvas = nullptr;
    TutorialSystem* overlay = nullptr;
};

// Runs thirteen steps in turn on one component. A step must free it again before the next can
// start, so one that never reported false would also upset the cases after it.
TEST_F(FlowTest, EveryLessonStepReportsTrueThenFalseOnce) {
    Steps* steps = MakeSteps();
    using Start = void (Steps::*)(Steps::StatusCallback);
    // Pairs each step method with the id of the lesson it asks the overlay for.
    const std::vector<std::pair<Start, const char*>> table = {
        {&Steps::StepLook, "click_look"},         {&Steps::StepMove, "click_move"},
        {&Steps::StepJump, "jump"},               {&Steps::StepGasPedal, "gas_pedal"},
        {&Steps::StepBrakePedal, "brake_pedal"},  {&Steps::StepSteeringPart, "steering_part"},
        {&Steps::StepHintCameral, "hint_camera"}, {&Steps::ShowTextStepMoveToPoint, "move_to_point"},
        {&Steps::StepDetect, "detect_target"},    {&Steps::StepCompleteTutorial, "complete_tutorial"},
        {&Steps::StepClickPhone, "click_phone"},  {&Steps::StepSprint, "sprint"},
        {&Steps::StepOutCar, "out_car"},
    };
    // The lessons are all present from the start, so a step has to find its own by id and cannot
    // pass by taking whichever one is there.
    for (const auto& [start, id] : table) AddLesson(id);
    for (const auto& [start, id] : table) {
        std::vector<bool> reports;
        (steps->*start)([&reports](bool v) { reports.push_back(v); });
        // Read before any frame is stepped: the step must mark itself busy and turn the canvas on
        // inside the call, not on a later update.
        EXPECT_FALSE(steps->CanUse()) << id;
        EXPECT_TRUE(overlay->CanvasEnabled()) << id;
        // Long enough for steps that wait on top of their lesson, such as sprint with its extra
        // second.
        StepSeconds(3.5f);
        // Comparing the whole list also rejects a repeated true or a second false.
        EXPECT_EQ(reports, (std::vector<bool>{true, false})) << id;
        EXPECT_TRUE(steps->CanUse()) << id;
        EXPECT_FALSE(overlay->CanvasEnabled()) << id;
    }
    // A missing lesson still gives true and then false, so the log is what shows a wrong id. The
    // message is evaluated only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(FlowTest, SprintWaitsOneRealSecondWhilePaused) {
    Steps* steps = MakeSteps();
    AddLesson("sprint");
    int done = 0;
    Time::SetTimeScale(0);
    // Adds nothing for the opening true and one for the closing false, so done counts endings.
    steps->StepSprint([&done](bool v) { done += v ? 0 : 1; });
    StepSeconds(0.9f);
    EXPECT_EQ(done, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(done, 1);
}

// A lesson that cannot be found must not stall the caller. Both reports still arrive within a
// frame, so a chain that waits for the false goes on.
TEST_F(FlowTest, ALessonNoLibraryHoldsEndsTheStepAtOnce) {
    Steps* steps = MakeSteps();
    std::vector<bool> reports;
    steps->StepJump([&reports](bool v) { reports.push_back(v); });
    StepFrames(1);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Logged("no lesson 'jump'"));
}

// The goal is met before the step begins, so the step has nothing to teach and must finish without
// loading its lesson.
TEST_F(FlowTest, ASucceededQuestEndsAtOnceWithoutALesson) {
    Steps* steps = MakeSteps();
    // These bits would hold the step until a click, and no click is sent. An ending after one
    // frame therefore proves the lesson was skipped.
    AddLesson("step_quest", T::CLICK | T::ANYWHERE);
    steps->OnCompleteStep();
    int done = 0;
    steps->StepQuest_Tut([&done](bool v) { done += v ? 0 : 1; });
    StepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(overlay->activeData, nullptr);
}

// 999 and 1000 sit on either side of the first separator, and 1234567 needs two. Zero gives an
// empty text, not "0".
TEST(PopupFormat, CountsWithThousandsSeparatorsAndZeroAsEmpty) {
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1500, "1,500"}, {15000, "15,000"}, {1234567, "1,234,567"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(PopupReceivedController::FormatAmount(v), text) << v;
}

// A popup wired by hand from four plain objects, with a two-second close time that the tests step
// just past with 2.1 s.
class PopupTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        panel = CreateObject("Panel");
        notice = CreateObject("Notice");
        label = CreateObject("Label")->AddComponent<Text>();
        popup = CreateObject("Popup")->AddComponent<PopupReceivedController>();
        popup->mainContent = Ref<GameObject>(panel);
        popup->noticeGetNewItem = Ref<GameObject>(notice);
        popup->textCointReceived = Ref<Text>(label);
        popup->timeWaitToClosePopup = 2;
        // Lets the popup go through its first frame, after which the panel is expected to be
        // hidden.
        StepFrames(1);
    }
    GameObject* panel = nullptr;
    GameObject* notice = nullptr;
    Text* label = nullptr;
    PopupReceivedController* popup = nullptr;
};

// Follows one showing on a timeline: the count is finished by 1.0 s, the notice is up by 2.1 s
// after a pause, and by 4.2 s notice and panel are both gone.
TEST_F(PopupTest, CountsUpPausesThenShowsTheNoticeAndCloses) {
    EXPECT_FALSE(panel->ActiveSelf());
    popup->valueCounting = 1500;
    popup->ShowPopup();
    StepFrames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    // One frame in, the label must still be on its way; a popup that jumped straight to the total
    // would fail here.
    EXPECT_NE(label->GetText(), "1,500");
    StepSeconds(1.0f);
    EXPECT_EQ(label->GetText(), "1,500");
    EXPECT_FALSE(notice->ActiveSelf());  // the pause after the count
    StepSeconds(1.1f);
    EXPECT_TRUE(notice->ActiveSelf());
    StepSeconds(2.1f);
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
}

// Zero and negative amounts skip the count and the pause, so the notice is up after one frame and
// the label stays empty instead of reading "-20". The second round also shows that a closed popup
// can open again.
TEST_F(PopupTest, NothingToCountShowsTheNoticeAtOnce) {
    for (int amount : {0, -20}) {
        popup->ShowMoneyCallback(amount);
        StepFrames(1);
        EXPECT_TRUE(notice->ActiveSelf()) << amount;
        EXPECT_EQ(label->GetText(), "") << amount;
        StepSeconds(2.1f);
        EXPECT_FALSE(notice->ActiveSelf()) << amount;
    }
}

using PlainWorld = gridtown::testing::WorldFixture;

// A listener that throws must neither lose the stored step nor let the exception out of
// FinishStep, since nothing here catches it.
TEST_F(PlainWorld, FinishStepStoresProgressEvenWhenAListenerFails) {
    auto* director = CreateObject("Director")->AddComponent<CutsceneAndTutorialManager>();
    // With the key gone, the 0 read next is the default for a player without progress.
    Prefs::DeleteKey("codeStep");
    EXPECT_EQ(director->GetIndexBigStep(), 0);
    auto token = CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Add([](int) { throw std::runtime_error("boom"); });
    director->FinishStep(1);
    // The event is static, so a listener left behind would throw in whichever later test raises
    // it.
    CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Remove(token);
    EXPECT_EQ(Prefs::GetInt("codeStep"), 1);
    EXPECT_EQ(director->GetIndexBigStep(), 1);
    Prefs::DeleteKey("codeStep");
}

// The tutorial record and hint keys, stored before the hint module sets up.
class HintTest : public FlowTest {
protected:
    // The record is seeded before the store component exists. A test that seeds it again later has
    // to call the store's Initialize to have the change seen.
    void SetUp() override {
        FlowTest::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        for (const char* key : {"hint_healing", "hint_call_vehicle", "vehicle_navigation"}) Prefs::DeleteKey(key);
        auto* store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "MissionTutorialProgress";
        GameObject* p = CreateObject("Player");
        {
            // The inner block matters: the batch ends with it, after _health has been wired and
            // before the health limit is set and the player registered.
            CreationBatch batch(World());
            health = p->AddComponent<EntityHealth>();
            auto* c = p->AddComponent<Character>();
            c->_health = Ref<IObjectHealth>(static_cast<IObjectHealth*>(health));
        }
        // The heal hint starts at 100 of these 500 points, so the tests use 101 for just too
        // healthy and 100 or 50 for hurt.
        health->SetMaxHP(500);
        CreateObject("Registry")->AddComponent<EntityManager>()->SetLocalCharacter(p->GetComponent<Character>());
        token = HintModuleVer2::OnFinishHinted.Add([this](const std::string& id) { finished.push_back(id); });
    }
    // The listener captures this fixture, so it has to leave the static event before the fixture
    // goes away.
    void TearDown() override {
        HintModuleVer2::OnFinishHinted.Remove(token);
        FlowTest::TearDown();
    }
    // Builds the four hints with a lesson and a button each, then initialises the module. Stored
    // keys that a test wants honoured must be set before this call.
    HintModuleVer2* MakeHints() {
        auto* h = CreateObject("Hints")->AddComponent<HintModuleVer2>();
        auto hint = [&](Hint& target, const std::string& key, const std::string& lesson) {
            target.key = key;
            target.data = AddLesson(lesson);
            auto* btn = CreateObject(lesson + "Btn")->AddComponent<Button>();
            // The lesson name is captured by value: the parameter refers to a string that is gone
            // once the hint has been wired, while the listener runs much later.
            btn->onClick.AddListener([this, lesson] { pressed.push_back(lesson); });
            target.targetBtn = Ref<Button>(btn);
        };
        hint(h->hintHealingFunction, "hint_healing", "heal");
        hint(h->hintUsePhoneFunction, "", "use_phone");
        hint(h->hintCallVehicleFunction, "hint_call_vehicle", "call_vehicle");
        hint(h->hintCheckDestinationFunction, "", "check_destination");
        // Called by hand once the fields are filled, so the module sets up with its hints in
        // place.
        h->Initialize();
        return h;
    }
    EntityHealth* health = nullptr;
    PointerEventData e;
    std::vector<std::string> finished;
    std::vector<std::string> pressed;
    Event<const std::string&>::Token token;
};

// The phone hint walks through its lessons and presses the call and destination buttons itself.
// Navigation is reported before the vehicle, and the finished flag is still down while the vehicle
// report is being handled.
TEST_F(HintTest, PhoneHintsReportNavigationFirstAndSetTheFlagAfter) {
    health->SetCurrentHP(101);
    HintModuleVer2* hints = MakeHints();
    // Starts as true so that the check below fails if the vehicle report never arrives, not just
    // if it comes too late.
    bool flagAtReport = true;
    auto t2 = HintModuleVer2::OnFinishHinted.Add([&](const std::string& id) {
        if (id == "call_vehicle_tutorial") flagAtReport = hints->IsFinishVehicleNavigation();
    });
    StepSeconds(3);
    // This listener holds references to locals, so it is removed as soon as the stepping is over.
    HintModuleVer2::OnFinishHinted.Remove(t2);
    EXPECT_EQ(finished, (std::vector<std::string>{"call_navigation_tutorial", "call_vehicle_tutorial"}));
    EXPECT_FALSE(flagAtReport);
    EXPECT_TRUE(hints->IsFinishVehicleNavigation());
    EXPECT_EQ(Prefs::GetInt("vehicle_navigation"), 1);
    EXPECT_EQ(Prefs::GetInt("hint_call_vehicle"), 1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"call_vehicle", "check_destination"}));
    EXPECT_EQ(Prefs::GetInt("hint_healing"), 0);  // health never fell to 100

    // The limit itself counts as hurt: 101 gave no hint in three seconds, 100 gives one within a
    // second.
    health->SetCurrentHP(100);
    StepSeconds(1);
    EXPECT_EQ(finished.back(), "healing_tutorial");
    EXPECT_EQ(Prefs::GetInt("hint_healing"), 1);
}

// Two hints share one overlay here. The heal lesson replaces the phone lesson, and its ending
// releases both waiters, so the phone hint moves on to its next lesson and the heal hint must not
// switch the canvas off under it.
TEST_F(HintTest, TheHealHintEndingLeavesTheOverlayOnForAPhoneLessonStillWaiting) {
    health->SetCurrentHP(101);
    HintModuleVer2* hints = MakeHints();
    // Changed through the shared lesson before the next frame runs, so both phone lessons wait for
    // a click instead of clearing themselves.
    hints->hintUsePhoneFunction.data->type = T::CLICK | T::ANYWHERE;
    hints->hintCallVehicleFunction.data->type = T::CLICK | T::ANYWHERE;
    StepFrames(2);
    ASSERT_EQ(overlay->ActiveLessonId(), "use_phone");
    health->SetCurrentHP(50);  // the heal lesson takes over and ends at once, and both go on
    StepSeconds(1.5f);
    EXPECT_EQ(finished, (std::vector<std::string>{"healing_tutorial"}));
    EXPECT_EQ(overlay->ActiveLessonId(), "call_vehicle");
    EXPECT_TRUE(overlay->CanvasEnabled()) << "the phone hint still shows its lesson";
    // Clicks through what is left and stops when the flag is set. The limit of four keeps a hint
    // that never finishes from looping forever.
    for (int i = 0; i < 4 && !hints->IsFinishVehicleNavigation(); ++i) {
        overlay->OnClickAnywhere(e);
        StepSeconds(1);
    }
    StepFrames(2);
    EXPECT_TRUE(hints->IsFinishVehicleNavigation());
    EXPECT_FALSE(overlay->CanvasEnabled());
}

// Starts from the state an interrupted run leaves: the vehicle hint is stored as done, but the
// navigation flag is not. Only the navigation part may run, without repeating the vehicle report.
TEST_F(HintTest, AnInterruptedNavigationHintRunsAloneAndSetsTheFlag) {
    Prefs::SetInt("hint_call_vehicle", 1);
    Prefs::SetInt("hint_healing", 1);
    HintModuleVer2* hints = MakeHints();
    StepSeconds(2);
    EXPECT_EQ(finished, (std::vector<std::string>{"call_navigation_tutorial"}));
    EXPECT_TRUE(hints->IsFinishVehicleNavigation());
    EXPECT_EQ(Prefs::GetInt("vehicle_navigation"), 1);
}

// One of the two tutorials is still open, which must hold back the heal hint too, although health
// at 50 would otherwise start it.
TEST_F(HintTest, NoHintRunsBeforeBothTutorialsAreDone) {
    gridtown::testing::SeedTutorialRecord(true, false);
    // The store was created with both tutorials done, so it has to read the changed record before
    // the hints ask it.
    World().FindObjectOfType<AchievementRewardManager>()->Initialize();
    health->SetCurrentHP(50);
    HintModuleVer2* hints = MakeHints();
    StepSeconds(3);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(hints->IsFinishVehicleNavigation());
}

// Two entries share id 0, and the later one, "zero", replaces "first". After the run through the
// hints, the last one stays on screen instead of being hidden.
TEST_F(PlainWorld, OldHintModuleKeepsTheLaterIdAndLeavesTheLastHintShown) {
    engine::World& world = this->World();
    GameObject* canvasHint = world.CreateObject("CanvasHint");
    Text* text = world.CreateObject("Text")->AddComponent<Text>();
    auto* module = world.CreateObject("Hints")->AddComponent<HintModule>();
    module->canvasHint = Ref<GameObject>(canvasHint);
    module->hintText = Ref<Text>(text);
    module->hints = {{0, nullptr, "first", {}}, {1, nullptr, "one", {}}, {0, nullptr, "zero", {}}, {2, nullptr, "two", {}}};
    // Called before a frame has run, so no earlier hint exists that could be marked as finished.
    module->ActiveHint(0);
    EXPECT_FALSE(module->finishHint);  // nothing before it has started
    world.StepFrames(1);
    EXPECT_FALSE(canvasHint->ActiveSelf());
    module->ActiveHint(0);
    EXPECT_EQ(text->GetText(), "zero");
    // Runs through the hints by itself; five frames are enough to reach the last of them.
    module->Test();
    world.StepFrames(5);
    EXPECT_EQ(text->GetText(), "two");
    EXPECT_TRUE(canvasHint->ActiveSelf());
}

}  // namespace

namespace {

// A director with no cutscene player over a small world: the store, a player with 500 health,
// the step library with both mission lessons, a story mission service whose goal is already met
// and the traffic root.
class DirectorTest : public FlowTest {
protected:
    // May run more than once on the same fixture object, because one test restarts it between
    // cases. The recorded lists are therefore cleared here and not just left to construction.
    void SetUp() override {
        FlowTest::SetUp();
        reported.clear();
        controls.clear();
        Prefs::DeleteKey("codeStep");
        gridtown::testing::SeedTutorialRecord(false, false);
        CreateObject("Store")->AddComponent<AchievementRewardManager>()->bridgeKey = "MissionTutorialProgress";
        GameObject* p = CreateObject("Player");
        {
            CreationBatch batch(World());
            health = p->AddComponent<EntityHealth>();
            auto* c = p->AddComponent<Character>();
            c->_health = Ref<IObjectHealth>(static_cast<IObjectHealth*>(health));
        }
        health->SetMaxHP(500);
        CreateObject("Registry")->AddComponent<EntityManager>()->SetLocalCharacter(p->GetComponent<Character>());
        missions = CreateObject("Missions")->AddComponent<MissionSystem>();
        traffic = CreateObject("TrafficHolder");
        AddLesson("shoot_all_enemy");
        AddLesson("go_to_hideout");
        for (const char* id : {"click_move", "sprint", "jump"}) {
            GameObject* control = CreateObject(id);
            // The controls start hidden, so a test can tell whether the director switched them on.
            // They are registered under lesson ids, as the overlay looks them up by name.
            control->SetActive(false);
            overlay->RegisterElement(id, control->AddComponent<RectTransform>());
            controls.push_back(control);
        }
        // The step library is created after the mission lessons and before the director that will
        // use both.
        MakeSteps();
        director = CreateObject("Director")->AddComponent<CutsceneAndTutorialManager>();
        director->listIdTrackCutscene = {{"intro", 0}, {"q4b", 1}, {"q4c", 2}};
        token = CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Add([this](int n) { reported.push_back(n); });
    }
    void TearDown() override {
        CutsceneAndTutorialManager::OnCutSceneCompleteBigStep.Remove(token);
        Prefs::DeleteKey("codeStep");
        FlowTest::TearDown();
    }
    // Sets up, plays, and meets each mission's goal as soon as its step waits for it.
    void Play() {
        // An ASSERT in a helper leaves just the helper. If set-up fails, the calling test still
        // goes on to its own checks.
        director->SetupTutorial();
        StepFrames(3);
        ASSERT_TRUE(director->SetupDone());
        director->PlayTutorial();
        // Checked without stepping a frame: the raised limit and the refill must both happen
        // inside PlayTutorial.
        EXPECT_EQ(health->MaxHP, CutsceneAndTutorialManager::kTutorialMaxHP);
        EXPECT_EQ(health->currentHP(), CutsceneAndTutorialManager::kTutorialMaxHP);
        // Stops after 1000 frames at the latest, so a director that never finishes shows up as a
        // failed check and not as a hang.
        for (int frame = 0; frame < 50 * 20 && !director->statusTutorial(); ++frame) {
            // Set again before each frame, so the goal is met whenever a step comes to look, even
            // if starting a mission clears it.
            missions->allCompleted = true;
            StepFrames(1);
        }
    }
    EntityHealth* health = nullptr;
    MissionSystem* missions = nullptr;
    GameObject* traffic = nullptr;
    CutsceneAndTutorialManager* director = nullptr;
    std::vector<GameObject*> controls;
    std::vector<int> reported;
    Event<int>::Token token;
};

}  // namespace

// The stored big step decides the intro; the controls come on only when it is skipped, and the
// health limit is 10000 while the chapters run and the cached one after.
TEST_F(DirectorTest, TheStoredStepDecidesTheIntroAndHealthComesBackAfter) {
    struct Case {
        std::optional<int> stored;
        std::vector<int> reported;
        bool controlsOn;
    };
    // With 2 stored, the intro's report of 1 is missing and just 4 arrives. The values -3 and 9
    // lie outside the known steps and play the intro, the same as no stored value.
    const Case cases[] = {{std::nullopt, {1, 4}, false}, {2, {4}, true}, {-3, {1, 4}, false}, {9, {1, 4}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        if (c.stored) Prefs::SetInt("codeStep", *c.stored);
        // The getter hands back the stored number as it is, even -3 or 9; the choice about the
        // intro is made later.
        EXPECT_EQ(director->GetIndexBigStep(), c.stored.value_or(0));
        Play();
        EXPECT_TRUE(director->statusTutorial());
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(Prefs::GetInt("codeStep"), 4);
        EXPECT_EQ(health->MaxHP, 500);
        EXPECT_EQ(health->currentHP(), 500);
        EXPECT_TRUE(traffic->ActiveSelf()) << "the traffic is back for the way to the hideout";
        for (GameObject* control : controls) EXPECT_EQ(control->ActiveSelf(), c.controlsOn) << control->GetName();
        // A fresh director for the next case, over the same world.
        TearDown();
        // Also deletes the stored step, so a case starts from its own value. The framework's final
        // TearDown then pairs with the last of these calls.
        SetUp();
    }
    // Progress stored as text reads as absent.
    Prefs::SetString("codeStep", "4");
    EXPECT_EQ(director->GetIndexBigStep(), 0);
    Play();
    EXPECT_EQ(reported, (std::vector<int>{1, 4}));
}

// A cutscene scene that does not load: logged, and the chapters go on without their cutscenes.
TEST_F(DirectorTest, ACutsceneSceneThatFailsToLoadLeavesTheChaptersWithoutCutscenes) {
    // The player is wired in before Play, so set-up attempts the load and meets the failure.
    auto* cinema = CreateObject("Cinematics")->AddComponent<CinematicManager>();
    cinema->sceneCutscene = "NoSuchCutsceneScene";
    director->_cinematicManager = Ref<CinematicManager>(cinema);
    Play();
    EXPECT_TRUE(Logged("the cutscene scene did not load; the chapters go on without their cutscenes"));
    EXPECT_TRUE(director->statusTutorial());
    // The same big steps as in a run with no cutscene player at all.
    EXPECT_EQ(reported, (std::vector<int>{1, 4}));
}

// Set-up keeps the first log of an id and the last track index of an id, and runs once.
TEST_F(DirectorTest, SetUpKeepsTheFirstLogAndTheLastTrackOfAnIdOnce) {
    auto log = [](const std::string& id) {
        auto l = std::make_shared<SubData>();
        l->ID = id;
        return l;
    };
    // Kept aside because the two entries have equal ids, and just the pointer tells which of them
    // was stored.
    const auto first = log("AccidentLog");
    director->listLogData = {first, log("AccidentLog"), log("IntroLog")};
    // The rule is the reverse of the one for logs: the later row overwrites, so "q4b" ends up as 5
    // and not 1.
    director->listIdTrackCutscene = {{"q4b", 1}, {"q4b", 5}};
    director->SetupTutorial();
    StepFrames(3);
    ASSERT_TRUE(director->SetupDone());
    EXPECT_EQ(director->listLog.at("AccidentLog"), first);
    EXPECT_EQ(director->listLog.size(), 2u);
    EXPECT_EQ(director->idTrackMapping.at("q4b"), 5);
    EXPECT_FALSE(director->TryPlayingLog("NoSuchLog"));
    // Added after set-up, so it would appear in the mapping only if the second call built it
    // again.
    director->listIdTrackCutscene.push_back({"q4c", 2});
    director->SetupTutorial();
    StepFrames(3);
    EXPECT_EQ(director->idTrackMapping.count("q4c"), 0u) << "a second set-up does nothing";
}
