/*
 * Drives the job HUD as the game would, by raising UIEvent events and pressing buttons, then reads
 * back texts, alphas and visibility. Rewards and the failure banner both end in one shared
 * ButtonSection board, so several tests check that a closed showing leaves no handler behind.
 * Callbacks write to an EventTape, whose entries show which ones ran, how often and in what order.
 * Time moves only by stepping frames, so the waits are chosen to land just before or after a fade,
 * count-up or countdown ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/customisation/PriceSectionUI.h"
#include "game/framework/UIEvent.h"
#include "game/missions/ui/UIJobNotificationManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"
#include "tests/support/EventTape.h"
#include "tests/support/FakeAds.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

// The game's job HUD template in a bare world, at a fixed 1/50 s frame.
class JobHudTest : public WorldFixture {
protected:
    // Set in the constructor so that the value is in place before the base SetUp runs.
    JobHudTest() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        // The time scale is static and one test below sets it to 0, so each test starts again from
        // 1.
        engine::Time::SetTimeScale(1);
        ads = CreateObject("Ads")->AddComponent<FakeAds>();
        // With no ad ready the board hides its ad button; tests that need the offer set this to
        // true before the reward is raised.
        ads->ready = false;
        ads->answers = false;
        ThirdPartyPlugin::SetAds(ads);
        root = engine::Instantiate(engine::TemplateRef{"ui/JobHUD.json"});
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<UIJobNotificationManager>();
        ASSERT_NE(hud, nullptr);
        board = hud->buttonSection.Get();
        ASSERT_NE(board, nullptr);
        // Row reads the first three rows by index without a check of its own.
        ASSERT_GE(hud->priceSectionUIs.size(), 3u);
        StepFrames(1);
    }
    void TearDown() override {
        // The plugin holds a plain pointer to a component of this world, so it is cleared before
        // the world is torn down.
        ThirdPartyPlugin::SetAds(nullptr);
        WorldFixture::TearDown();
    }
    // Fifty frames make one second, and the added half rounds to the nearest frame: 0.3 s gives
    // 15.5, cut to 15 frames.
    void Wait(float seconds) { StepFrames(static_cast<int>(seconds * 50 + 0.5f)); }
    // Null counts as hidden, and so does an active object under an inactive parent.
    static bool Shown(const engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
    static bool Shown(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    // Gives a row as "name=coins", such as "Passenger 1=40", or "-" while it is hidden, so a test
    // can compare three rows at once.
    std::string Row(size_t i) const {
        const PriceSectionUI* row = hud->priceSectionUIs[i].Get();
        if (!Shown(row)) return "-";
        return row->passenger->GetText() + "=" + row->textCoin->GetText();
    }
    // Being visible is not enough: the button's text carries the countdown before the button can
    // be pressed.
    bool LeaveReady() const {
        const engine::Button* b = board->BtnLeave.button.Get();
        return Shown(b) && b->interactable;
    }
    void PressLeave() { board->BtnLeave.button->Press(); }

    FakeAds* ads = nullptr;
    engine::GameObject* root = nullptr;
    UIJobNotificationManager* hud = nullptr;
    ButtonSection* board = nullptr;
};

TEST(JobHudTimer, ShowsMinutesAndSecondsOnly) {
    // 3605 s is one hour and five seconds; the hour is dropped, not turned into 60 minutes.
    EXPECT_EQ(UIJobNotificationManager::FormatTimer(3605), "00:05");
    EXPECT_EQ(UIJobNotificationManager::FormatTimer(65.4f), "01:05");
    EXPECT_EQ(UIJobNotificationManager::FormatTimer(0), "00:00");
}

TEST_F(JobHudTest, TheTimerShowsFormattedAndHidesAfterItsFade) {
    UIEvent::OnShowTimer.Raise(true);
    UIEvent::OnTimerFormat.Raise(3605);
    Wait(0.3f);
    EXPECT_TRUE(Shown(hud->timerObject.Get()));
    EXPECT_FLOAT_EQ(hud->timerCanvas->GetAlpha(), 1);
    EXPECT_EQ(hud->timerText->GetText(), "00:05");
    UIEvent::OnShowTimer.Raise(false);
    Wait(0.3f);
    EXPECT_FALSE(Shown(hud->timerObject.Get()));
}

TEST_F(JobHudTest, ASecondInstructionCancelsThePendingAutoClose) {
    UIEvent::OnInstructionNotification.Raise("Pick up the passenger", true);
    Wait(1);
    UIEvent::OnInstructionNotification.Raise("Drive to the drop", false);
    // This ends 5 s after the first line was raised. An auto-closing line is gone by 3.5 s, as the
    // end of this test shows, so a close left pending would have hidden the second line by now.
    Wait(4);
    EXPECT_EQ(hud->notifTxt->GetText(), "Drive to the drop");
    EXPECT_FLOAT_EQ(hud->notifCanvasGroup->GetAlpha(), 1);
    UIEvent::OnCloseInstruction.Raise();
    Wait(0.5f);
    EXPECT_FLOAT_EQ(hud->notifCanvasGroup->GetAlpha(), 0);
    // Left alone, an auto-closing line fades by itself.
    UIEvent::OnInstructionNotification.Raise("Hurry", true);
    Wait(1);
    EXPECT_FLOAT_EQ(hud->notifCanvasGroup->GetAlpha(), 1);
    Wait(2.5f);
    EXPECT_FLOAT_EQ(hud->notifCanvasGroup->GetAlpha(), 0);
}

TEST_F(JobHudTest, TheStandingLineShowsItsTextAndHides) {
    UIEvent::OnShowStaticNotif.Raise(true);
    UIEvent::OnUpdateStaticNotifContent.Raise("Fares 1/3");
    Wait(0.6f);
    EXPECT_TRUE(Shown(hud->staticNotifCanvasGroup.Get()));
    EXPECT_EQ(hud->staticNotifText->GetText(), "Fares 1/3");
    UIEvent::OnShowStaticNotif.Raise(false);
    Wait(0.6f);
    EXPECT_FALSE(Shown(hud->staticNotifCanvasGroup.Get()));
}

// The count-up shows rows 1 and 2 and the last entry in the last row, one entry a second, then
// the total and the board; the ad offer comes only with a ready ad.
TEST_F(JobHudTest, RewardRowsCountUpOneASecondThenTheBoard) {
    // With five amounts and three rows, the last row ends on "Passenger 5=50", and passengers 3
    // and 4 are no longer seen.
    const struct {
        std::vector<int> amounts;
        bool adReady;
        std::vector<std::string> rows;
    } cases[] = {
        {{40}, false, {"Passenger 1=40", "-", "-"}},
        {{10, 20, 30, 40, 50}, true, {"Passenger 1=10", "Passenger 2=20", "Passenger 5=50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amounts.size());
        ads->ready = c.adReady;
        EventTape tape;
        int total = 0;
        for (int a : c.amounts) total += a;
        UIEvent::OnShowGenericReward.Raise(c.amounts, total, tape.Note("close"), nullptr);
        const float all = static_cast<float>(c.amounts.size());
        // The checks stand 0.1 s either side of the end of the count-up: for five amounts, at 4.9
        // s and 5.1 s.
        Wait(all - 0.1f);
        EXPECT_FALSE(Shown(hud->totalObj.Get()));
        EXPECT_FALSE(Shown(board));
        Wait(0.2f);
        EXPECT_EQ((std::vector<std::string>{Row(0), Row(1), Row(2)}), c.rows);
        EXPECT_TRUE(Shown(hud->totalObj.Get()));
        EXPECT_TRUE(Shown(board->WinSection.Get()));
        EXPECT_EQ(Shown(board->BtnAds.button.Get()), c.adReady);
        // The ad button offers three times the total: 10+20+30+40+50 is 150, so it reads "450"
        // while the leave button later reads "150".
        if (c.adReady) EXPECT_EQ(board->BtnAds.textButton->GetText(), std::to_string(total * 3));
        EXPECT_FALSE(LeaveReady());
        // Outlasts the board's five-second countdown, which keeps the leave button locked until it
        // ends.
        Wait(5.2f);
        ASSERT_TRUE(LeaveReady());
        EXPECT_EQ(board->BtnLeave.textButton->GetText(), std::to_string(total));
        PressLeave();
        // The second press must add nothing: the tape below holds a single "close".
        PressLeave();
        Wait(0.4f);
        EXPECT_EQ(tape.entries, (std::vector<std::string>{"close"}));
        EXPECT_FALSE(Shown(hud->mainRewardCanvas.Get()));
    }
}

TEST_F(JobHudTest, OnlyTheShowingOnScreenAnswersTheButtons) {
    EventTape tape;
    UIEvent::OnShowGenericReward.Raise(std::vector<int>{5}, 5, tape.Note("first reward"), nullptr);
    // One amount takes 1 s to count up and the leave button 5 s to unlock; the rest is margin.
    Wait(6.5f);
    PressLeave();
    Wait(0.4f);
    UIEvent::OnShowBannerFailed.Raise(tape.Note("banner"));
    Wait(0.4f);
    ASSERT_TRUE(Shown(board->LoseSection.Get()));
    board->BtnClose.button->Press();
    Wait(0.4f);
    EXPECT_FALSE(Shown(hud->bannerFailedCanvas.Get()));
    UIEvent::OnShowGenericReward.Raise(std::vector<int>{7}, 7, tape.Note("second reward"), nullptr);
    Wait(6.5f);
    // If the first reward's handler were still attached, this press would note "first reward" a
    // second time.
    PressLeave();
    Wait(0.4f);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"first reward", "banner", "second reward"}));
}

// The taxi tracker closes the panel only when the ad paid; otherwise the leave button must
// still close it with the base pay.
TEST_F(JobHudTest, AnAdThatDoesNotPayLeavesTheLeaveButton) {
    ads->ready = true;
    EventTape tape;
    UIEvent::Callback closeAfterAd;
    // The ad callback receives the action that closes the panel. It is stored and not called here,
    // which stands for an ad that did not pay.
    UIEvent::OnShowGenericReward.Raise(std::vector<int>{20}, 20, tape.Note("close"),
                                       [&](UIEvent::Callback close) { closeAfterAd = close; tape.Record("ad"); });
    Wait(6.5f);
    board->BtnAds.button->Press();
    Wait(0.2f);
    EXPECT_TRUE(LeaveReady());
    PressLeave();
    Wait(0.4f);
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"ad", "close"}));
    EXPECT_FALSE(Shown(hud->mainRewardCanvas.Get()));

    // A paid ad closes the panel through the action the caller was given.
    tape.Clear();
    UIEvent::OnShowGenericReward.Raise(std::vector<int>{20}, 20, tape.Note("close"),
                                       [&](UIEvent::Callback close) { closeAfterAd = close; tape.Record("ad"); });
    Wait(6.5f);
    board->BtnAds.button->Press();
    ASSERT_TRUE(closeAfterAd);
    closeAfterAd();
    Wait(0.4f);
    EXPECT_FALSE(Shown(hud->mainRewardCanvas.Get()));
    // The panel is already closed, so this press does nothing. The tape has no "close" either:
    // closing through the given action does not run the close callback.
    PressLeave();
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"ad"}));
}


// The result board on its own: the leave countdown runs in game time, and a board pays out once.
TEST_F(JobHudTest, TheResultBoardCountsDownInGameTimeAndLeavesOnce) {
    EventTape tape;
    tape.Watch(board->OnLeaveEvt, "leave");
    // A win worth 12.5 with no ad offer; the amount replaces the countdown on the leave button
    // once that has run out.
    board->ShowTableSection(true, 12.5f, 0, false);
    EXPECT_FALSE(Shown(board->BtnAds.button.Get()));
    engine::Time::SetTimeScale(0);
    // Three seconds of frames at scale 0 leave the countdown at its starting 5.
    Wait(3);
    EXPECT_EQ(board->BtnLeave.textButton->GetText(), "5");
    engine::Time::SetTimeScale(1);
    // After 4.5 s of game time half a second is left, and it shows as "1", so the number is
    // rounded up. The next 0.7 s passes the end.
    Wait(4.5f);
    EXPECT_EQ(board->BtnLeave.textButton->GetText(), "1");
    EXPECT_FALSE(LeaveReady());
    Wait(0.7f);
    ASSERT_TRUE(LeaveReady());
    EXPECT_EQ(board->BtnLeave.textButton->GetText(), "12.5");
    EXPECT_TRUE(Shown(board->recieve.Get()));
    PressLeave();
    PressLeave();
    EXPECT_FALSE(Shown(board->WinSection.Get()));

    // The losing board has its own close button but raises the same OnLeaveEvt, so four presses
    // over two boards give two "leave" notes.
    board->ShowTableSection(false, 0, 0, false);
    EXPECT_TRUE(Shown(board->LoseSection.Get()));
    board->BtnClose.button->Press();
    board->BtnClose.button->Press();
    EXPECT_FALSE(Shown(board->LoseSection.Get()));
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"leave", "leave"}));
}

}  // namespace
}  // namespace gridtown::testing
