/*
 * Drives the offer popup and the result panel from the outside: tests raise an event or call the
 * mission service, step time, then read texts, active flags and the service's state. StartAll has
 * to come first in each test, because it makes the service and store before the popups and then
 * reloads the store with the test's reward library. From there a notice flows through the manager
 * to the offer, Continue flows back as a registration, and a finished or failed mission opens the
 * result panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/missions/ui/MissionDoneUIController.h"
#include "game/missions/ui/MissionUIManager.h"
#include "game/ui/MissionDetailsUIController.h"
#include "tests/game/missions/SideMissionTestUtil.h"

namespace gridtown::testing {
namespace {

using Status = MissionCore::IMissionForm::Status;

// The offer popup and the result panel built in code, under a manager, over the service and the
// tutorial-progress store with a reward library.
class SidePopups : public SideWorld {
protected:
    MissionDetailsUIController* offer = nullptr;
    MissionDoneUIController* result = nullptr;
    MissionUIManager* manager = nullptr;
    engine::GameObject* touch = nullptr;

    engine::Text* AddText(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go->AddComponent<engine::Text>();
    }
    engine::Button* AddButton(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go->AddComponent<engine::Button>();
    }
    // The batch lives until the end of this function, so every reference between the controllers,
    // texts and buttons is assigned before it closes. The arguments go straight to the offer: wait
    // is the countdown before Continue opens, delay the typing time of the description.
    void Build(float wait, float delay = 3) {
        engine::CreationBatch batch(World());
        CreateObject("Progress")->AddComponent<ProgressManager>();
        auto library = std::make_shared<AchievementRewardLibrary>();
        // The coin type is listed twice on purpose: the claim has to add 120 and 30 to 150, and
        // the 5 gems must stay out of that number.
        library->Rewards.push_back({"paid", {{"COIN_TYPE", 120}, {"GEM_TYPE", 5}, {"COIN_TYPE", 30}}});
        engine::GameObject* hud = CreateObject("Hud");
        touch = CreateObject("Touch");
        offer = hud->AddComponent<MissionDetailsUIController>();
        engine::GameObject* body = CreateObject("OfferBody");
        // The body is switched off before the controller gets it, so a later IsShown of true comes
        // from an event and not from how the object was built.
        body->SetActive(false);
        offer->content = body;
        offer->nameMission = AddText(body, "Title");
        offer->description = AddText(body, "Text");
        engine::Button* cont = AddButton(body, "Continue");
        offer->continueBtn = cont;
        offer->textOfContinueBtn = AddText(&cont->GetGameObject(), "Label");
        offer->exitBtn = AddButton(body, "Exit");
        offer->touchControlsCanvas = touch;
        offer->TimeWaitForActiveBtnCtn = wait;
        offer->delayTime = delay;
        result = hud->AddComponent<MissionDoneUIController>();
        engine::GameObject* panel = CreateObject("ResultBody");
        result->content = panel;
        engine::GameObject* win = CreateObject("Win");
        win->GetTransform().SetParent(&panel->GetTransform());
        result->panelWin = win;
        engine::GameObject* lose = CreateObject("Lose");
        lose->GetTransform().SetParent(&panel->GetTransform());
        result->pannelLose = lose;
        result->money = AddText(win, "Coins");
        // Order matters: index 0 is the win page's button and index 1 the lose page's, and the
        // tests press continueBtn[0] to leave a win.
        result->continueBtn = {AddButton(win, "WinContinue"), AddButton(lose, "LoseContinue")};
        manager = hud->AddComponent<MissionUIManager>();
        manager->_missionDetailsUIController = offer;
        manager->_missionDoneUIController = result;
        // Kept in the fixture because the store is given the library by StartAll, after this
        // function has returned.
        store_library_ = library;
    }
    void StartAll(float wait, float delay = 3) {
        // StartWorld creates the store and the service, so it precedes both the popups and the
        // store lines below.
        StartWorld();
        Build(wait, delay);
        store->inputLibrary = store_library_;
        // Cleared before Initialize runs on the new library, so that no reward entry from an
        // earlier load is left beside the test's own.
        store->RewardDictionary.clear();
        store->Initialize();
        StepFrames(2);
    }
    std::string Label() const { return offer->textOfContinueBtn->GetText(); }
    bool Unlocked() const { return offer->continueBtn->interactable; }

    std::shared_ptr<AchievementRewardLibrary> store_library_;
};

// The whole description takes delayTime to type: 30 letters in 3 s come one per 0.1 s.
TEST_F(SidePopups, TheDescriptionIsTypedOutOverTheDelay) {
    StartAll(0);
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
    offer->OnSetDetailsAndActiveDetails.Raise("Title", text);
    EXPECT_TRUE(offer->IsShown());
    EXPECT_FALSE(touch->ActiveSelf());
    EXPECT_EQ(offer->nameMission->GetText(), "Title");
    float elapsed = 0;
    // The times checked are 0.05, 1.05, 2.05 and 3.05 s. At 1.05 s the formula gives floor(10.5) +
    // 1 = 11 letters; at 3.05 s it gives 31, which is capped at the 30 the text has. One letter
    // either way is allowed for frame timing.
    for (float step : {0.05f, 1.0f, 1.0f, 1.0f}) {
        StepSeconds(step);
        elapsed += step;
        const std::string typed = offer->description->GetText();
        const int expected = std::min(30, static_cast<int>(std::floor(elapsed / 0.1f)) + 1);
        EXPECT_NEAR(static_cast<int>(typed.size()), expected, 1) << "at " << elapsed << " s";
        // Whatever the count, the typed part must be an exact prefix, so letters may neither be
        // skipped nor change place.
        EXPECT_EQ(typed, text.substr(0, typed.size()));
    }
    EXPECT_EQ(offer->description->GetText(), text);
}

// Continue unlocks after the whole seconds of TimeWaitForActiveBtnCtn, counting them down;
// below 1, negative or not a number, it is open at once.
TEST_F(SidePopups, ContinueCountsItsWholeSecondsDown) {
    // The last row shows that the fraction is dropped: 2.7 counts as 2 whole seconds, so the label
    // reads 2, then 1, and Continue is already open at 2.5 s, before 2.7 s have passed.
    const struct {
        float wait;
        std::vector<std::string> labels;  // at 0.5 s, 1.5 s, 2.5 s
    } cases[] = {
        {0, {"CONTINUE", "CONTINUE", "CONTINUE"}},
        {0.5f, {"CONTINUE", "CONTINUE", "CONTINUE"}},
        {-2, {"CONTINUE", "CONTINUE", "CONTINUE"}},
        {std::numeric_limits<float>::quiet_NaN(), {"CONTINUE", "CONTINUE", "CONTINUE"}},
        {2.7f, {"2", "1", "CONTINUE"}},
    };
    // One world serves all rows. The wait is replaced before each Raise, and the Exit at the end
    // of a row closes the popup, which matters because showing it while it is still open would
    // keep the old countdown.
    StartAll(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        offer->TimeWaitForActiveBtnCtn = c.wait;
        offer->OnSetDetailsAndActiveDetails.Raise("T", "");
        // The half second puts every sample in the middle of a countdown second, away from the
        // moment the label changes.
        StepSeconds(0.5f);
        for (size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(Label(), c.labels[i]) << "at " << i + 0.5 << " s";
            EXPECT_EQ(Unlocked(), c.labels[i] == "CONTINUE");
            StepSeconds(1.0f);
        }
        offer->exitBtn->Press();
        EXPECT_FALSE(offer->IsShown());
        EXPECT_TRUE(touch->ActiveSelf());
    }
}

// The second Raise comes at 1.5 s of a 3 s countdown. Had it restarted, the label would be back at
// 3 at 1.6 s and still be counting at 3.1 s; instead it stays at 2 and Continue opens on the first
// schedule.
TEST_F(SidePopups, ShowingAgainKeepsTheRunningCountdown) {
    StartAll(3);
    offer->OnSetDetailsAndActiveDetails.Raise("T", "one");
    StepSeconds(1.5f);
    EXPECT_EQ(Label(), "2");
    offer->OnSetDetailsAndActiveDetails.Raise("T", "two");
    StepSeconds(0.1f);
    EXPECT_EQ(Label(), "2");
    StepSeconds(1.5f);
    EXPECT_EQ(Label(), "CONTINUE");
    EXPECT_TRUE(Unlocked());
}

// A notice for a known mission offers it; Exit, even once Continue is open, registers nothing;
// Continue registers it. A notice for an unknown id shows nothing.
TEST_F(SidePopups, TheOfferRegistersOnlyOnContinue) {
    StartAll(1);
    service->NoticeForRegisterMission("unknown");
    EXPECT_FALSE(offer->IsShown());
    // The mission has to be in the service before the notice, since a notice for an id it does not
    // hold shows nothing, as checked just above.
    service->AddMission(Goto("goto_a")->GenerateMission());
    service->NoticeForRegisterMission("goto_a");
    EXPECT_TRUE(offer->IsShown());
    EXPECT_EQ(manager->currentMissionID, "goto_a");
    EXPECT_EQ(offer->nameMission->GetText(), "Title goto_a");
    StepSeconds(1.2f);
    // Continue must be open here, otherwise the missing registration after Exit could be put down
    // to a locked button.
    ASSERT_TRUE(Unlocked());
    offer->exitBtn->Press();
    EXPECT_EQ(manager->currentMissionID, "");
    EXPECT_FALSE(service->HasAnyMissionActivated());

    // Exit leaves the mission in the service, so the same id can be offered a second time without
    // adding it again.
    service->NoticeForRegisterMission("goto_a");
    StepSeconds(1.2f);
    offer->continueBtn->Press();
    EXPECT_FALSE(offer->IsShown());
    EXPECT_EQ(manager->currentMissionID, "");
    ASSERT_TRUE(service->HasAnyMissionActivated());
    EXPECT_EQ(service->currentMission()->Id, "goto_a");
}

// A win pays the mission's reward and counts its coins (120 + 30; the gems are not shown) up
// over 1 s; the finished ids are stored. Without a reward entry the win page shows 0 with a log
// line and the ids are still stored. A failure shows the lose page.
TEST_F(SidePopups, ResultPagesCountTheCoinsAndStoreTheFinishedMissions) {
    StartAll(0);
    std::vector<int> claims;
    result->OnShowMoneyClaim.Add([&](int v) { claims.push_back(v); });
    MissionCore::MissionBuilder builder;
    builder.CreateMissionInformation("Paid", "Paid");
    // With a single task, one SetDoneCurrentTask call completes the whole mission and brings up
    // the win page.
    builder.AddTask("task0", std::make_shared<MissionCore::MoveToTargetTask>());
    service->AddMission(builder.Build("paid"));
    ASSERT_TRUE(service->RegisterMission("paid"));
    service->SetDoneCurrentTask();
    EXPECT_TRUE(result->IsShown());
    EXPECT_TRUE(result->panelWin->ActiveSelf());
    EXPECT_FALSE(result->pannelLose->ActiveSelf());
    EXPECT_EQ(claims, (std::vector<int>{150}));
    // Halfway through the 1 s count the text should be near 75 of 150; the bounds of 50 and 100
    // leave room for frame steps.
    StepSeconds(0.5f);
    const int midway = std::stoi(result->money->GetText());
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 100);
    // This makes 1.1 s in total, past the end of the count, so the exact sum must stand.
    StepSeconds(0.6f);
    EXPECT_EQ(result->money->GetText(), "150");
    EXPECT_EQ(store->SubMissionTutorialProgress()->FinishMissions, (std::vector<std::string>{"paid"}));
    // The live progress was checked above; this reads the preference string, to show that the id
    // was also written out.
    EXPECT_NE(engine::Prefs::GetString("MissionTutorialProgress", "").find("\"paid\""), std::string::npos);
    result->continueBtn[0]->Press();
    EXPECT_FALSE(result->IsShown());

    service->AddMission(Goto("unpaid")->GenerateMission());
    ASSERT_TRUE(service->RegisterMission("unpaid"));
    service->SetDoneCurrentTask();
    EXPECT_TRUE(result->panelWin->ActiveSelf());
    // The claim event is raised for a mission without a reward too, with 0, so listeners hear of
    // each win.
    EXPECT_EQ(claims, (std::vector<int>{150, 0}));
    EXPECT_TRUE(Logged("no reward is listed for side mission 'unpaid'"));
    EXPECT_EQ(store->SubMissionTutorialProgress()->FinishMissions, (std::vector<std::string>{"paid", "unpaid"}));
    result->continueBtn[0]->Press();

    service->AddMission(Goto("lost")->GenerateMission());
    ASSERT_TRUE(service->RegisterMission("lost"));
    service->SetMissionFailed();
    EXPECT_TRUE(result->IsShown());
    EXPECT_FALSE(result->panelWin->ActiveSelf());
    EXPECT_TRUE(result->pannelLose->ActiveSelf());
    // A failure raises no claim: the count stays at the two wins before it.
    EXPECT_EQ(claims.size(), 2u);
}

}  // namespace
}  // namespace gridtown::testing
