// The weapon crate popup, the claim result popup and the result board, in the demo scene that
// holds them until their openers (weapon chests, the daily reward, mini-games) land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/core/World.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"
#include "game/ui/ClaimPopupResultUI.h"
#include "game/ui/WeaponCrateUI.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::EventTape;
using gridtown::testing::LogCapture;
using Card = ClaimPopupResultUI::ClaimDataMessage;

class RewardPopups : public gridtown::testing::WorldFixture {
protected:
    // Physics steps match the 1/50 s frames that StepReal counts in. It is set in the constructor
    // so that it is in place before WorldFixture::SetUp runs.
    RewardPopups() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Time::SetTimeScale(1);
        ASSERT_NE(World().Scenes().LoadScene("RewardPopupsDemo"), nullptr);
        ads = CreateObject("Ads")->AddComponent<CountingAds>();
        // The ads object is registered globally, so TearDown has to take it out again before the
        // world that holds it goes away.
        ThirdPartyPlugin::SetAds(ads);
        StepFrames(1);
        crate = World().FindObjectOfType<WeaponCrateUI>(true);
        board = World().FindObjectOfType<ButtonSection>(true);
        // The scene can hold more than one claim popup. One whose direct parent carries a
        // WeaponCrateUI belongs to the crate and is skipped, so claim is the one that stands by
        // itself. The search includes inactive objects because the popups are hidden until used.
        for (ClaimPopupResultUI* c : World().FindObjectsOfType<ClaimPopupResultUI>(true))
            if (!c->GetTransform().GetParent() || !c->GetTransform().GetParent()->GetGameObject().GetComponent<WeaponCrateUI>())
                claim = c;
        ASSERT_TRUE(crate && board && claim);
    }
    // The ads pointer and the time scale are both global. Tests here pause the game or slow it
    // down, so the scale goes back to 1 for whatever runs next.
    void TearDown() override {
        ThirdPartyPlugin::SetAds(nullptr);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Frames of 1/50 s until `seconds` of unscaled time have passed.
    void StepReal(float seconds) { StepFrames(static_cast<int>(seconds * 50 + 0.5f)); }
    // Texts are numbered from 0, so the last of three cards says "You received 2 coins!", which
    // lets a test tell which card is showing.
    static std::vector<Card> Cards(int n) {
        std::vector<Card> cards;
        for (int i = 0; i < n; ++i) cards.push_back({"ui/icons/Coin.json", "You received " + std::to_string(i) + " coins!", ""});
        return cards;
    }
    bool CloseShown(ClaimPopupResultUI* c) const { return c->closeBtn->GetGameObject().ActiveSelf(); }

    CountingAds* ads = nullptr;
    WeaponCrateUI* crate = nullptr;
    ButtonSection* board = nullptr;
    ClaimPopupResultUI* claim = nullptr;
};

TEST_F(RewardPopups, TheCloseButtonShowsAfterTheLastCardHasSlidInEvenWhilePaused) {
    struct Case {
        int cards;
        float timeScale, closeAt;
    };
    // The times fit 1.5 s for a card that has another after it and 0.5 s for the last one: three
    // cards take 2 * 1.5 + 0.5 = 3.5 s. A scale of 0 must not change this.
    for (const Case c : {Case{1, 1, 0.5f}, Case{3, 1, 3.5f}, Case{3, 0, 3.5f}}) {
        engine::Time::SetTimeScale(c.timeScale);
        std::vector<bool> heard;
        claim->ShowClaimData(Cards(c.cards), [&](bool open) { heard.push_back(open); });
        // Checked before a frame is stepped, so the opening is reported inside ShowClaimData
        // itself.
        EXPECT_EQ(heard, std::vector<bool>{true});
        EXPECT_TRUE(claim->GetGameObject().ActiveSelf());
        // Looks 0.1 s before the expected moment and, after the next step, 0.1 s past it.
        StepReal(c.closeAt - 0.1f);
        EXPECT_FALSE(CloseShown(claim)) << c.cards << " cards at scale " << c.timeScale;
        // Each wait resumes on a frame, so a few frames late at most.
        StepReal(0.2f);
        EXPECT_TRUE(CloseShown(claim)) << c.cards << " cards at scale " << c.timeScale;
        EXPECT_EQ(claim->claimObject->GetAnchoredPosition(), glm::vec2(0)) << "the last card stays";
        EXPECT_EQ(claim->backgroundCanvasGroup->alpha, 1);
        EXPECT_EQ(claim->receiveTxt->text, "You received " + std::to_string(c.cards - 1) + " coins!");
        claim->closeBtn->Press();
        EXPECT_FALSE(claim->GetGameObject().ActiveSelf());
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
}

TEST_F(RewardPopups, ANewListStopsThePlayingOneAndOnlyTheNewCallerHears) {
    std::vector<bool> first, second;
    claim->ShowClaimData(Cards(3), [&](bool open) { first.push_back(open); });
    StepReal(0.7f);  // the first card is holding
    claim->ShowClaimData({{"ui/icons/Fire.json", "You received a rifle!", "Ammo 30"}},
                         [&](bool open) { second.push_back(open); });
    StepReal(0.6f);
    EXPECT_TRUE(CloseShown(claim));
    // Longer than the first list would have needed from here, so a display still running would
    // have changed the text or faded the card by now.
    StepReal(3.5f);
    EXPECT_TRUE(CloseShown(claim)) << "the old display no longer runs";
    EXPECT_EQ(claim->receiveTxt->text, "You received a rifle!");
    EXPECT_EQ(claim->backgroundCanvasGroup->alpha, 1) << "and no longer fades the card";
    claim->OnCloseClaimButton();
    // The replaced caller heard its opening but gets no false for the close, which belongs to the
    // second list.
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
}

TEST_F(RewardPopups, CardTextsIconsAndBadInput) {
    // An empty list is ignored.
    bool called = false;
    claim->ShowClaimData({}, [&](bool) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(claim->GetGameObject().ActiveSelf());

    // A null callback is allowed; the cards still play.
    claim->ShowClaimData({{"ui/icons/Coin.json", "A", "second line"}, {"ui/icons/Coin.json", "B", ""}}, nullptr);
    // The second card is fully in at 1.5 + 0.5 = 2.0 s, so 2.1 s is just past that.
    StepReal(2.1f);
    EXPECT_EQ(claim->receiveTxt->text, "B");
    EXPECT_EQ(claim->messageText->text, "second line") << "a card without a second text keeps the line";
    EXPECT_NE(claim->mainItemIcon->sprite, nullptr);
    EXPECT_TRUE(claim->mainItemIcon->IsEnabled());

    LogCapture log(engine::LogLevel::Error);
    claim->ShowClaimData({{"ui/icons/NoSuchIcon.json", "C", ""}}, nullptr);
    // One missing icon gives exactly one error, and the card's text is still set.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("ui/icons/NoSuchIcon.json"));
    EXPECT_FALSE(claim->mainItemIcon->IsEnabled()) << "no icon rather than a blank square";
    EXPECT_EQ(claim->receiveTxt->text, "C");
}

TEST_F(RewardPopups, TheCratePausesScalesInAndShowsRowsByNameAndAdReadiness) {
    // Set before the crate opens, because the rewarded row's first state depends on whether an ad
    // is ready at that time.
    ads->rewardedReady = false;
    // A scale other than 1 lets the last checks tell a reset to 1 from a return to the earlier
    // value.
    engine::Time::SetTimeScale(0.5f);
    crate->Open();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    engine::Transform& rows = crate->canvasObject->GetTransform();
    // The scale is 0 straight after Open, so the rows do not flash at full size before the tween
    // begins.
    EXPECT_EQ(rows.GetLocalScale().x, 0);
    EXPECT_FALSE(crate->rewardedReward.mainObject->ActiveSelf()) << "no rewarded ad ready when it started";
    StepReal(0.16f);
    EXPECT_NEAR(rows.GetLocalScale().x, 0.5f, 0.1f) << "scaling in while paused";
    StepReal(0.2f);
    EXPECT_EQ(rows.GetLocalScale(), glm::vec3(1));

    struct Case {
        const char *inter, *rewarded;
        bool interShown, rewardedShown;
    };
    // An empty name hides its row. rewardedReady is still false here, yet "Bat" shows the rewarded
    // row, so LoadData goes by the name and not by the ad.
    for (const Case c : {Case{"Rifle", "", true, false}, Case{"", "Bat", false, true}, Case{"Rifle", "Bat", true, true}}) {
        crate->LoadData({c.inter, nullptr, 1}, {c.rewarded, nullptr, 2});
        EXPECT_EQ(crate->interReward.mainObject->ActiveSelf(), c.interShown) << c.inter << "/" << c.rewarded;
        EXPECT_EQ(crate->rewardedReward.mainObject->ActiveSelf(), c.rewardedShown) << c.inter << "/" << c.rewarded;
    }
    EXPECT_EQ(crate->interReward.itemNameText->text, "Rifle");
    crate->Close();
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "back to 1, whatever it was before";
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
}

TEST_F(RewardPopups, AClaimClickReachesTheHandlersOfTheCrateOpenedNow) {
    EventTape tape;
    // A first crate binds, opens, is used and unbinds.
    auto first = crate->OnClickInterRewardEvt.Add([&] { tape.entries.push_back("first"); });
    crate->LoadData({"Rifle", nullptr, 1}, {"", nullptr, 0});
    crate->Open();
    crate->interReward.ClaimButton->Press();
    crate->Close();
    // Uses the handle that Add returned, so this one handler goes and the event can be bound
    // again.
    crate->OnClickInterRewardEvt.Remove(first);
    // A second crate binds after the popup first started.
    crate->OnClickInterRewardEvt.Add([&] { tape.entries.push_back("second"); });
    crate->OnClickRewardAdRewardEvt.Add([&] { tape.entries.push_back("second ad"); });
    crate->LoadData({"Bat", nullptr, 1}, {"Pistol", nullptr, 1});
    // The popup has already started once and is only opened again, so its buttons must raise the
    // events as they are now bound, not as they were at the first start.
    crate->Open();
    crate->interReward.ClaimButton->Press();
    crate->rewardedReward.ClaimButton->Press();
    // Three presses give three entries, so reopening has not wired a button twice and the removed
    // handler stays silent.
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"first", "second", "second ad"}));
}

TEST_F(RewardPopups, AClaimHandsOverToTheClaimPopupAndClosingItResumes) {
    // The handler passes the claim on to the crate's own result popup. Its callback gets true on
    // opening, which is ignored, and false on closing, which closes the crate and lets time run
    // again.
    crate->OnClickInterRewardEvt.Add([this] {
        crate->ShowResult({{"ui/icons/Coin.json", "You received a rifle!", ""}}, [this](bool open) {
            if (!open) crate->Close();
        });
    });
    crate->LoadData({"Rifle", nullptr, 1}, {"", nullptr, 0});
    crate->Open();
    crate->interReward.ClaimButton->Press();
    ClaimPopupResultUI* result = crate->popupResultUI.Get();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->GetGameObject().ActiveSelf());
    EXPECT_FALSE(crate->canvasObject->ActiveSelf()) << "the rows give way";
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // The single card needs 0.5 s before its close button shows, and it gets there although the
    // time scale is 0.
    StepReal(0.6f);
    ASSERT_TRUE(CloseShown(result));
    result->closeBtn->Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());

    // Without a claim popup the crate cannot leave the game paused.
    crate->popupResultUI = nullptr;
    // The handler added at the top is still bound, so this press calls ShowResult again, now with
    // no popup to show. The crate then has to log the error and close itself, or time would stay
    // at 0.
    crate->Open();
    LogCapture log(engine::LogLevel::Error);
    crate->interReward.ClaimButton->Press();
    EXPECT_TRUE(log.Contains("no claim popup"));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
}

class ResultBoard : public RewardPopups {
protected:
    void SetUp() override {
        RewardPopups::SetUp();
        // The entry holds the number of interstitials shown at the moment of leaving, so "leave 0"
        // proves that the event came before the ad.
        board->OnLeaveEvt.Add([this] { tape.entries.push_back("leave " + std::to_string(ads->interstitials)); });
    }
    std::string Caption() const { return board->BtnLeave.textButton->text; }
    // Needs both parts, because the button is already visible with the amount for a short time
    // before it can be clicked.
    bool LeaveReady() const {
        return board->BtnLeave.button->GetGameObject().ActiveSelf() && board->BtnLeave.button->IsInteractable();
    }
    EventTape tape;
};

TEST_F(ResultBoard, AWinCountsDownInScaledTimeThenPaysAndLeavesOnce) {
    board->ShowTableSection(true, 200, 12.5f, false);
    EXPECT_FALSE(board->BtnAds.button->GetGameObject().ActiveSelf()) << "no ads button";
    std::vector<std::string> captions;
    // The half second puts the samples at 0.5, 1.5, 2.5, 3.5 and 4.5 s, in the middle of each
    // caption, so a frame more or less does not matter.
    StepReal(0.5f);
    for (int s = 0; s < 5; ++s) {
        captions.push_back(Caption());
        EXPECT_FALSE(LeaveReady());
        // No step after the last sample, which leaves the countdown at 4.5 s for the pause below.
        if (s < 4) StepReal(1);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // Paused, the countdown stalls.
    engine::Time::SetTimeScale(0);
    StepReal(3);
    EXPECT_EQ(Caption(), "1");
    engine::Time::SetTimeScale(1);
    // The paused 3 s do not count: 4.5 + 0.56 = 5.06 s is just past the end of the countdown, and
    // the 0.12 s that follow pass the further 0.1 s wait.
    StepReal(0.56f);
    EXPECT_EQ(Caption(), "200");
    EXPECT_TRUE(board->recieve->ActiveSelf());
    EXPECT_FALSE(LeaveReady());
    StepReal(0.12f);
    EXPECT_TRUE(LeaveReady()) << "clickable 0.1 s after the amount shows";

    board->BtnLeave.button->Press();
    board->BtnLeave.button->Press();
    EXPECT_EQ(tape.entries, std::vector<std::string>{"leave 0"}) << "once, before the interstitial";
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(board->WinSection->ActiveSelf());

    // A new showing allows one more leave.
    board->ShowTableSection(true, 12.5f, 0, true);
    // An ad amount of 0 still shows as "0" when the ads button is asked for.
    EXPECT_EQ(board->BtnAds.textButton->text, "0");
    // The countdown of 5 s and the wait of 0.1 s are both over at 5.2 s, so the press below
    // counts.
    StepReal(5.2f);
    EXPECT_EQ(Caption(), "12.5");
    board->BtnLeave.button->Press();
    EXPECT_EQ(tape.entries.size(), 2u);
}

TEST_F(ResultBoard, AdCompletionHidesTheWinAndALossOffersOnlyClose) {
    std::vector<std::function<void()>> pending;
    // Keeps each completion callback instead of calling it, so the test decides when an ad has
    // finished.
    board->OnAdsEvt.Add([&](ButtonSection::Callback done) { pending.push_back(std::move(done)); });
    board->ShowTableSection(true, 200, 400, true);
    EXPECT_EQ(board->BtnAds.textButton->text, "400");
    board->BtnAds.button->Press();
    board->BtnAds.button->Press();
    ASSERT_EQ(pending.size(), 2u) << "asked again while the ad has not completed";
    pending[0]();
    EXPECT_FALSE(board->WinSection->ActiveSelf());
    // Waits until the leave button would have become ready, so a countdown that survived the ad
    // would let the press through.
    StepReal(5.2f);
    board->BtnLeave.button->Press();
    EXPECT_TRUE(tape.entries.empty()) << "handled by the ad";

    ads->interstitialReady = false;
    board->ShowTableSection(false, 0, 0, false);
    EXPECT_TRUE(board->LoseSection->ActiveSelf());
    // The ad becomes ready after the board is already showing, so readiness has to be looked up
    // when Close is pressed.
    ads->interstitialReady = true;
    board->BtnClose.button->Press();
    // The count of 0 also shows that the win handled by the ad above brought no interstitial.
    EXPECT_EQ(tape.entries, std::vector<std::string>{"leave 0"});
    EXPECT_EQ(ads->interstitials, 1) << "the interstitial follows the leave";
    EXPECT_FALSE(board->LoseSection->ActiveSelf());
}

}  // namespace
