/*
 * Drives the activity tracker with activity records and checks two results of each: the analytics
 * name it sends and whether it raises the event that asks for an interstitial. A second fixture
 * follows that request on to the ads handler and checks when ads are asked for, both after
 * triggers and after the application resumes. Both fixtures put a recording service on the same
 * object as the plugin, so a test reads back what the game code called. Time moves only when a
 * test steps frames or seconds, which lets the ad timing be pinned between two steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/activity/GameActivityTracker.h"
#include "game/customisation/LogWeaponGameplay.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/WorldFixture.h"

namespace {

// Keeps the custom event names it receives.
class NameRecorder : public DummyThirdParty {
public:
    void LogEventCustom(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// Pairs the recorder with a counter on the ads trigger event, so one call to Track shows both
// effects of a record.
class Tracker : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::CreationBatch batch(World());
        auto* go = CreateObject("ThirdPartyPlugin");
        go->AddComponent<ThirdPartyPlugin>();
        recorder = go->AddComponent<NameRecorder>();
        // The event is reached through a static call and the lambda captures this fixture, so the
        // token has to be kept and removed in TearDown. Otherwise a later test's trigger would
        // call into a destroyed fixture.
        token = GameActivityTracker::OnTriggerAdsEvent().Add([this] { ++triggers; });
    }
    void TearDown() override {
        GameActivityTracker::OnTriggerAdsEvent().Remove(token);
        WorldFixture::TearDown();
    }
    // The one name sent and whether it asked for an interstitial.
    template <class T>
    std::pair<std::string, bool> Track(const T& record) {
        // Both results are cleared first, so each call stands alone and the order of calls does
        // not matter. More than one name or trigger fails the test here. An empty name in the
        // returned pair means that nothing was sent.
        recorder->names.clear();
        triggers = 0;
        GameActivityTracker::CallEvent(record);
        EXPECT_LE(recorder->names.size(), 1u);
        EXPECT_LE(triggers, 1);
        return {recorder->names.empty() ? "" : recorder->names[0], triggers == 1};
    }
    NameRecorder* recorder = nullptr;
    engine::Event<>::Token token{};
    int triggers = 0;
};

TEST_F(Tracker, EveryActivityGetsItsNameAndTheRightOnesAskForAnInterstitial) {
    using M = Activity_GameEvent_Mission;
    using P = Activity_IngamePurchase;
    using T = Activity_GameEvent_Teleport;
    using N = Activity_NavigationUI;
    // In each row the first pair is what Track returned and the second is what is expected.
    // Teleport's flag picks enter or exit in the name, while the mission's number, such as 7 for
    // m2, does not show up in it. The cast value 3 is jobcenter for a teleport but barber for
    // navigation, so the two enums number their places differently and must not be swapped. An
    // empty item or mission id still sends a name, which then ends in an underscore.
    const std::vector<std::pair<std::pair<std::string, bool>, std::pair<std::string, bool>>> cases = {
        {Track(Activity_FinishMinigame{Activity_FinishMinigame::DANCE_STAGE}), {"minigame_done_dance_stage", false}},
        {Track(Activity_FinishMinigame{Activity_FinishMinigame::SHOOTING_RANGE, 10, 5, true}),
         {"minigame_done_shooting", false}},
        {Track(Activity_InteractGameplayUI{Activity_InteractGameplayUI::OPEN_PHONE}), {"main_openphone", true}},
        {Track(Activity_InteractGameplayUI{Activity_InteractGameplayUI::CRANE}), {"main_crane", true}},
        {Track(Activity_InteractGameplayUI{Activity_InteractGameplayUI::LUCKY_WHEEL}), {"main_luckywheel", false}},
        {Track(Activity_PhoneInteraction{Activity_PhoneInteraction::LUCKY_WHEEL}), {"phone_click_lucky", false}},
        {Track(Activity_PhoneInteraction{Activity_PhoneInteraction::CALL_CAR}), {"phone_click_callcar", false}},
        {Track(Activity_GameEvent_PlayerKill{Activity_GameEvent_PlayerKill::CIVILIAN}), {"pkill_civ", false}},
        {Track(Activity_GameEvent_PlayerStatus{Activity_GameEvent_PlayerStatus::DEAD_BY_FIREARM}),
         {"pdead_firearm", false}},
        {Track(Activity_GameEvent_PlayerStatus{Activity_GameEvent_PlayerStatus::REVIVE}), {"pdead_revive", true}},
        {Track(Activity_GameEvent_PlayerVehicle{Activity_GameEvent_PlayerVehicle::ENTER_CAR}), {"pvehicle_enter", false}},
        {Track(Activity_GameEvent_PlayerVehicle{Activity_GameEvent_PlayerVehicle::HIJACK_CAR}),
         {"pvehicle_hijack", false}},
        {Track(Activity_GameEvent_PlayerVehicle{Activity_GameEvent_PlayerVehicle::EXIT_CAR}), {"pvehicle_exit", false}},
        {Track(T{T::NIGHT_CLUB, true}), {"tele_enter_nightclub", true}},
        {Track(T{T::HIDEOUT, false}), {"tele_exit_hideout", true}},
        {Track(T{T::BARBER_SHOP, false}), {"tele_exit_barber", true}},
        {Track(T{static_cast<T::Id>(3), true}), {"tele_enter_jobcenter", true}},
        {Track(N{static_cast<N::Id>(3), N::OPEN_PANEL}), {"nav_panel_barber", false}},
        {Track(N{N::GYM_CENTER, N::OPEN_PANEL}), {"nav_panel_gymcenter", false}},
        {Track(N{N::HIDEOUT, N::USE_FAST_TRAVEL}), {"nav_travel_hideout", false}},
        {Track(N{N::SHOOTING_RANGE, N::WATCH_INTRO}), {"nav_intro_shooting", false}},
        {Track(P{P::PURCHASE_ITEM, "hat"}), {"buy_item_hat", false}},
        {Track(P{P::EQUIP_ITEM, "hat"}), {"buy_equip_hat", true}},
        {Track(P{P::PURCHASE_CONSUMABLE, "ammo"}), {"buy_consume_ammo", false}},
        {Track(P{P::PURCHASE_ITEM, ""}), {"buy_item_", false}},
        {Track(M{M::TAXI_DRIVER, "m1", 0, M::FINISH_SUCCESS}), {"ms_done_taxi_m1", true}},
        {Track(M{M::SURVIVAL, "m2", 7, M::ON_GOING}), {"ms_prog_survival_m2", false}},
        {Track(M{M::KILL_TARGET, "m3", 0, M::START}), {"ms_start_kill_m3", false}},
        {Track(M{M::GO_TO_DESTINATION, "", 0, M::FINISH_FAIL}), {"ms_fail_goto_", true}},
        {Track(Activity_GameEvent_LuckySpin{Activity_GameEvent_LuckySpin::DRAW_REWARD_SPIN}),
         {"lucky_draw_reward", false}},
        {Track(Activity_GameEvent_LuckySpin{Activity_GameEvent_LuckySpin::CLOSE}), {"lucky_close", false}},
    };
    // The Track calls ran while the table was being built, so this loop just compares stored
    // results. The index in the message counts rows from zero.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

// Each cast gives a number the tracker has no name for. One bad field is enough to drop the whole
// record: the survival mission has a valid id but a progress of -1, and the hideout navigation has
// a valid place but an action of 3.
TEST_F(Tracker, ValuesOutsideTheirEnumsSendNothingAndAskNothing) {
    const std::pair<std::string, bool> nothing{"", false};
    EXPECT_EQ(Track(Activity_GameEvent_Teleport{static_cast<Activity_GameEvent_Teleport::Id>(6), true}), nothing);
    EXPECT_EQ(Track(Activity_GameEvent_Mission{static_cast<Activity_GameEvent_Mission::Id>(4), "m", 0,
                                               Activity_GameEvent_Mission::FINISH_SUCCESS}),
              nothing);
    EXPECT_EQ(Track(Activity_GameEvent_Mission{Activity_GameEvent_Mission::SURVIVAL, "m", 0,
                                               static_cast<Activity_GameEvent_Mission::Progress>(-1)}),
              nothing);
    EXPECT_EQ(Track(Activity_NavigationUI{Activity_NavigationUI::HIDEOUT,
                                          static_cast<Activity_NavigationUI::Action>(3)}),
              nothing);
    EXPECT_EQ(Track(Activity_IngamePurchase{static_cast<Activity_IngamePurchase::Id>(9), "x"}), nothing);
    // A type declared inside the test cannot be known to the tracker, yet CallEvent must still
    // accept it. The name list is already empty from the last Track call, so any name found
    // afterwards would come from this record.
    struct Unregistered {};
    GameActivityTracker::CallEvent(Unregistered{});
    EXPECT_TRUE(recorder->names.empty());
}

// REVIVE normally gives both a name and a trigger. With analytics unset the name is gone, but the
// trigger must not depend on it.
TEST_F(Tracker, WithoutAnalyticsTheTriggerStillFires) {
    ThirdPartyPlugin::SetAnalytics(nullptr);
    EXPECT_EQ(Track(Activity_GameEvent_PlayerStatus{Activity_GameEvent_PlayerStatus::REVIVE}),
              (std::pair<std::string, bool>{"", true}));
}

TEST_F(Tracker, TheAmmoShopsHookReportsConsumables) {
    ASSERT_TRUE(LogWeaponGameplay::purchaseTracker) << "installed when the tracker loads";
    recorder->names.clear();
    // The hook is called directly rather than through CallEvent, so the names are cleared by hand.
    // The result has the same form as a PURCHASE_CONSUMABLE record, buy_consume_ followed by the
    // item.
    LogWeaponGameplay::purchaseTracker(LogWeaponGameplay::PURCHASE_CONSUMABLE, "pistol");
    EXPECT_EQ(recorder->names, std::vector<std::string>{"buy_consume_pistol"});
}

}  // namespace

#include "engine/core/Time.h"
#include "game/activity/IngameAdsHandler.h"
#include "game/ui/SafeAreaPosition.h"

namespace {

// Counts the ads policy's requests.
class CountingAds : public DummyThirdParty {
public:
    void ShowInterstitial() override { ++interstitials; }
    void ShowAppOpenAds() override {
        ++appOpens;
        // Kept in unscaled time, because the resume test stops scaled time and measures the delay
        // from this value.
        appOpenAt = engine::Time::UnscaledTime();
    }
    int interstitials = 0;
    int appOpens = 0;
    float appOpenAt = -1;
};

class AdsPolicy : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::CreationBatch batch(World());
        auto* go = CreateObject("ThirdPartyPlugin");
        go->AddComponent<ThirdPartyPlugin>();
        ads = go->AddComponent<CountingAds>();
        handler = CreateObject("IngameAdsHandler")->AddComponent<IngameAdsHandler>();
        // The handler compares scenes by name, so naming the active scene as the main one opens
        // the path to the app-open ad. A test that wants the other path overwrites this field.
        handler->mainScene = World().Scenes().ActiveSceneName();
    }
    CountingAds* ads = nullptr;
    IngameAdsHandler* handler = nullptr;
};

// REVIVE and EQUIP_ITEM both ask for an interstitial. The count is still 0 right after the calls,
// becomes 1 once a frame has been stepped, and stays there for three more, so the two requests
// merge and are not carried over.
TEST_F(AdsPolicy, TriggersInOneFrameGiveOneInterstitialAtTheEndOfIt) {
    StepFrames(1);
    GameActivityTracker::CallEvent(Activity_GameEvent_PlayerStatus{Activity_GameEvent_PlayerStatus::REVIVE});
    GameActivityTracker::CallEvent(Activity_IngamePurchase{Activity_IngamePurchase::EQUIP_ITEM, "hat"});
    EXPECT_EQ(ads->interstitials, 0);
    StepFrames(1);
    EXPECT_EQ(ads->interstitials, 1);
    StepFrames(3);
    EXPECT_EQ(ads->interstitials, 1);
}

TEST_F(AdsPolicy, AResumeInTheMainSceneRunsTheLoadingScreenInUnscaledTimeThenAsksTheAppOpenAd) {
    StepFrames(1);
    // With the scale at zero, a wait in scaled time would not end. The ad can therefore arrive
    // only if the handler counts in unscaled time.
    engine::Time::SetTimeScale(0);
    const float resumedAt = engine::Time::UnscaledTime();
    World().NotifyPause(true);
    World().NotifyPause(false);
    StepFrames(1);
    EXPECT_TRUE(handler->IsShowingReturnLoading()) << "no loading panel in this world: the ad is still asked";
    World().NotifyPause(false);  // absorbed while the screen runs
    // The steps bracket the ad: none about 4.9 s after the resume, one by about 5.1 s. The loading
    // state then still holds near 5.7 s and has ended near 6 s, so it outlasts the request for the
    // ad.
    StepSeconds(4.9f);
    EXPECT_EQ(ads->appOpens, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ads->appOpens, 1);
    EXPECT_NEAR(ads->appOpenAt - resumedAt, 4.95f, 0.1f);
    StepSeconds(0.6f);
    EXPECT_TRUE(handler->IsShowingReturnLoading());
    StepSeconds(0.3f);
    EXPECT_FALSE(handler->IsShowingReturnLoading());
    // Six seconds is long enough for another full loading run. A count still at 1 shows that the
    // second resume was dropped, not queued.
    StepSeconds(6);
    EXPECT_EQ(ads->appOpens, 1);
    engine::Time::SetTimeScale(1);
}

// Six seconds would cover the whole loading run of the main scene, so finding no ad here means
// that none was started.
TEST_F(AdsPolicy, AResumeElsewhereOnlyLogs) {
    handler->mainScene = "SomewhereElse";
    StepFrames(1);
    World().NotifyPause(false);
    StepSeconds(6);
    EXPECT_FALSE(handler->IsShowingReturnLoading());
    EXPECT_EQ(ads->appOpens, 0);
    EXPECT_TRUE(Logged("Application pause: "));
}

TEST_F(AdsPolicy, TheFallbacksBannerGivesATopInsetOfZero) {
    // Starting from 17 makes the final 0 a value that the banner handler has to write, not one
    // left from before.
    SafeAreaPosition::SetTopHeight(17);
    CreateObject("Banner")->AddComponent<IngameBannerAdsHandler>();
    StepFrames(2);
    EXPECT_EQ(SafeAreaPosition::currentTopHeight, 0);
}

}  // namespace
