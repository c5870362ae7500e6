/*
 * Checks how the entry point binds service interfaces to the components beside it, and how the
 * do-nothing fallback behaves where it is bound. Entry builds the services object in one creation
 * batch, after which the interfaces can be read from ThirdPartyPlugin; the services themselves
 * start with the following frame steps. Much of the evidence is log text, captured from the end of
 * SetUp, so the exact wording of those lines is part of what is tested. Time scale and the count
 * of active freezes are global, and the tests follow them through simulated ad and review waits.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "game/services/DummyThirdParty.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::LogCapture;
using Services = gridtown::testing::WorldFixture;

// Counts lines that contain the text, not occurrences: a line holding it twice still adds one,
// since the comparison yields 0 or 1.
int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

// An ads service of its own, to show which interfaces the entry point binds where.
class TestAds : public engine::Component, public IAds, public IThirdparty {
public:
    // Counts rather than sets a flag, so a second start of the same service would show.
    void Initialize() override { ++initialised; }
    bool IsRemoveAds() const override { return false; }
    void SetIsRemoveAds(bool) override {}
    float GetBannerHeight() override { return 3; }
    void ShowBanner(bool) override {}
    void SetBannerPosition(BannerPosition) override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedAdReady() override { return false; }
    void ShowRewardedAd(OnRewardAdFinished) override {}
    bool IsAppOpenAdsReady() override { return false; }
    void ShowAppOpenAds() override {}
    int initialised = 0;
};

// Holds the capture in an optional so that it begins after the world is set up and ends before the
// world is torn down; lines from either stay out of the counts.
class ServicesWithLines : public Services {
protected:
    void SetUp() override {
        Services::SetUp();
        log_.emplace(engine::LogLevel::Debug);
    }
    void TearDown() override {
        log_.reset();
        Services::TearDown();
    }
    // The entry point is added before the dummy and still has to find it. The batch makes that
    // work by holding start-up back until it closes, when the object has its full set of
    // components.
    engine::GameObject* Entry(bool withDummy) {
        engine::CreationBatch batch(World());
        auto* go = CreateObject("ThirdParty");
        go->AddComponent<ThirdPartyPlugin>();
        if (withDummy) go->AddComponent<DummyThirdParty>();
        return go;
    }
    std::optional<LogCapture> log_;
};

TEST_F(ServicesWithLines, TheFallbackAloneServesEveryInterfaceAndStartsOnce) {
    auto* go = Entry(true);
    auto* dummy = go->GetComponent<DummyThirdParty>();
    EXPECT_EQ(ThirdPartyPlugin::Ads(), dummy);
    EXPECT_EQ(ThirdPartyPlugin::RemoteConfig(), dummy);
    EXPECT_EQ(ThirdPartyPlugin::Analytics(), dummy);
    EXPECT_EQ(ThirdPartyPlugin::InappReview(), dummy);
    EXPECT_EQ(ThirdPartyPlugin::Notification(), dummy);
    // Interfaces are bound as soon as the batch closes, but lookup by concrete type answers only
    // after the service has been started, which takes a frame step.
    EXPECT_EQ(ThirdPartyPlugin::GetCustom<DummyThirdParty>(), nullptr) << "not started yet";
    StepFrames(2);
    EXPECT_EQ(Count(log_->lines, "Initialize dummy third party for the game"), 1);
    EXPECT_EQ(ThirdPartyPlugin::GetCustom<DummyThirdParty>(), dummy);
    // Lookup goes by the exact type, so asking for a base class finds nothing even though the
    // dummy derives from it.
    EXPECT_EQ(ThirdPartyPlugin::GetCustom<engine::Component>(), nullptr) << "a base type finds nothing";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ServicesWithLines, AnInterfaceNothingImplementsGetsTheFallback) {
    engine::GameObject* go;
    {
        engine::CreationBatch batch(World());
        go = CreateObject("ThirdParty");
        go->AddComponent<TestAds>();
        go->AddComponent<ThirdPartyPlugin>();
    }
    auto* ads = go->GetComponent<TestAds>();
    // Nobody added this component here: the entry point creates the fallback itself when an
    // interface has no implementation.
    auto* fallback = go->GetComponent<DummyThirdParty>();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(ThirdPartyPlugin::Ads(), ads);
    EXPECT_EQ(ThirdPartyPlugin::RemoteConfig(), fallback);
    EXPECT_EQ(ThirdPartyPlugin::Notification(), fallback);
    // IAds is absent from the list because TestAds implements it; the four named interfaces all go
    // to the fallback.
    EXPECT_EQ(
        Count(log_->lines,
              "implements IRemoteConfig, IAnalytics, IInappReview, INotification; the do-nothing fallback"),
        1);
    StepFrames(2);
    EXPECT_EQ(ads->initialised, 1);
    EXPECT_EQ(Count(log_->lines, "Initialize dummy third party"), 1);
}

TEST_F(ServicesWithLines, ASecondServiceOfOneTypeIsSkippedAndTheRestStart) {
    engine::GameObject* go;
    {
        // This outer batch has to stay open across Entry, which closes one of its own, so that the
        // two components added afterwards are still part of the same start-up.
        engine::CreationBatch batch(World());
        go = Entry(true);
        go->AddComponent<TestAds>();
        go->AddComponent<DummyThirdParty>();
    }
    StepFrames(2);
    EXPECT_EQ(Count(log_->lines, "Initialize dummy third party"), 1);
    EXPECT_EQ(go->GetComponent<TestAds>()->initialised, 1);
    EXPECT_EQ(Errors().size(), 1u);
    // Of two services of one type the first added is kept. The second costs one error and is not
    // started, while TestAds after it in the list still is.
    EXPECT_EQ(ThirdPartyPlugin::GetCustom<DummyThirdParty>(), go->GetComponents<DummyThirdParty>()[0]);
}

TEST_F(ServicesWithLines, ARewardedAdFreezesGameTimeForHalfASecondAndCallsBackOnce) {
    auto* go = Entry(true);
    StepFrames(1);
    // A scale other than 1 shows that the earlier value is restored, not a fixed one.
    engine::Time::SetTimeScale(0.5f);
    std::vector<bool> calls;
    ThirdPartyPlugin::Ads()->ShowRewardedAd([&](bool claimed) { calls.push_back(claimed); });
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // The wait must run on unscaled time, because the scale is 0 meanwhile. At 0.48 s the half
    // second is not over; the next step brings it to 0.58 s.
    World().StepSeconds(0.48f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    World().StepSeconds(0.1f);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    World().StepSeconds(1);
    EXPECT_EQ(calls.size(), 1u);
    ThirdPartyPlugin::Ads()->ShowRewardedAd(nullptr);  // no callback: nothing to call
    World().StepSeconds(0.6f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    (void)go;
    // The scale is global and would carry over into later tests.
    engine::Time::SetTimeScale(1);
}

TEST_F(ServicesWithLines, OverlappingFreezesRestoreTheScaleWhenTheLastEnds) {
    auto* go = Entry(true);
    StepFrames(1);
    int done = 0;
    ThirdPartyPlugin::Ads()->ShowRewardedAd([&](bool) { ++done; });
    World().StepSeconds(0.3f);
    // The ad adds 1 and the review 10, so the sum tells which has finished. The ad runs from 0 to
    // 0.5 s and the review from 0.3 to 0.8 s: at 0.6 s the sum is 1 and time is still frozen, at
    // 0.9 s it is 11 and the scale is back.
    ThirdPartyPlugin::InappReview()->RequestInappReview([&](bool ok) { done += ok ? 10 : 0; });
    EXPECT_EQ(DummyThirdParty::ActiveFreezes(), 2);
    World().StepSeconds(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the review still covers the game";
    World().StepSeconds(0.3f);
    EXPECT_EQ(done, 11);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // A fallback switched off mid-wait gives the time back.
    ThirdPartyPlugin::Ads()->ShowRewardedAd(nullptr);
    go->SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(DummyThirdParty::ActiveFreezes(), 0);
}

TEST_F(ServicesWithLines, FixedValuesAndLogLines) {
    Entry(true);
    StepFrames(1);
    IRemoteConfig* rc = ThirdPartyPlugin::RemoteConfig();
    auto a = rc->LoadOnlineValues();
    EXPECT_TRUE(a->isDone);
    EXPECT_NE(a, rc->LoadOnlineValues()) << "a new operation on every call";
    EXPECT_EQ(rc->GetInt("any", 7), 7);
    EXPECT_EQ(rc->GetValue<float>("any", 2.5f), 2.5f);
    EXPECT_EQ(rc->GetABValueAsInt("any"), 0);
    EXPECT_TRUE(rc->ShowRateEnableForCountry(""));
    EXPECT_TRUE(rc->ForceOnlineSession());
    EXPECT_EQ(rc->InterstitialAdCappingTime(), 30);
    EXPECT_TRUE(ThirdPartyPlugin::Ads()->IsInterstitialReady());

    // Drops the earlier lines, because the comparison below takes the whole log, in order.
    log_->Clear();
    IAnalytics* an = ThirdPartyPlugin::Analytics();
    INotification* no = ThirdPartyPlugin::Notification();
    ThirdPartyPlugin::Ads()->ShowBanner(true);
    ThirdPartyPlugin::Ads()->SetBannerPosition(IAds::BannerPosition::BottomCenter);
    an->LogEventCustom("start");
    an->LogEventCustom("kill", "weapon");
    an->LogEventCustom("kill", "count", AnalyticsValue(3));
    an->SetUserProperties("vip", AnalyticsValue(false));
    an->LogEventPurchaseIAPItem("pack", "USD", 1.99);
    an->LogEventChangeGameCurrency("COIN_TYPE", -50, "buy", "shirt");
    no->CancelNotification(4);
    // Delays print as days.hours:minutes:seconds, with the day part left out when zero: 26 h 5 s
    // gives 1.02:00:05 and 90 minutes gives 01:30:00.
    no->ScheduleOfflineNotification(1, "t", "c", std::chrono::hours(26) + std::chrono::seconds(5));
    no->ScheduleOfflineNotification(2, "g", "t", "c", std::chrono::minutes(90));
    no->ScheduleOfflineNotification(3, INotification::Notification{"g", "t", "c", "s", "l"},
                                    std::chrono::seconds(0));
    EXPECT_EQ(
        log_->lines,
        (std::vector<std::string>{
            "Show Banner: True",
            "Set banner position: BottomCenter",
            "LogEvent: n=[start]",
            "LogEvent: n=[kill] | p=weapon",
            "LogEvent: n=[kill] | p=count | o=3",
            "Set user properties: n=[vip] | o=False",
            "LogEvent purchase IAP: id=[pack] code=[USD] v=[1.99]",
            "LogEvent change game currency: c=[COIN_TYPE] v=-50 t=[buy] param=[shirt]",
            "Cancel notification id=[4]",
            "Schedule Offline Notification: id=[1] t=[t] ctn=[c] delayTime=[1.02:00:05]",
            "Schedule Offline Notification: id=[2] g=[g] t=[t] ctn=[c] delayTime=[01:30:00]",
            "Schedule Offline Notification: id=[3] g=[g] t=[t] ctn=[c] si=[s] li=[l] delayTime=[00:00:00]",
        }));
}

}  // namespace
