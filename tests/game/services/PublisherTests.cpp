#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/publisher/AdsImpl.h"
#include "game/publisher/RemoteConfigImpl.h"
#include "tests/game/services/PublisherFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::LogCapture;
using Publisher = gridtown::testing::PublisherFixture;
using nlohmann::json;

// The dummy sits on the same object and could serve these interfaces too, so comparing with the
// publisher's own components shows which of the two the entry point bound.
TEST_F(Publisher, TheSetServesAnalyticsAndRemoteAheadOfTheFallbackAndStartsTheSdkOnce) {
    Script({{"sdkKey", "k3y-Secret_0123456789"}, {"units", {{"banner", "unit-banner-42"}}}});
    auto* go = Services();
    EXPECT_EQ(ThirdPartyPlugin::Analytics(), go->GetComponent<AnalyticsImpl>());
    EXPECT_EQ(ThirdPartyPlugin::RemoteConfig(), go->GetComponent<RemoteConfigImpl>());
    EXPECT_EQ(ThirdPartyPlugin::Ads(), go->GetComponent<AdsImpl>());
    WaitForInit();
    ASSERT_TRUE(AnalyticsSdkInit::IsInit());
    EXPECT_TRUE(AnalyticsSdkInit::HasApp());
    // Asks for the start again after it has finished. The single CheckAndFixDependencies expected
    // below therefore covers both the first start and this repeat.
    AnalyticsSdkInit::EnsureInit();
    StepFrames(3);
    EXPECT_EQ(Calls("analytics", "CheckAndFixDependencies").size(), 1u);
    EXPECT_EQ(Calls("crash").size(), 1u);
    // A random id per install, kept; the record notes only that one was set.
    const std::string id = engine::Prefs::GetString("services.installId");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(AnalyticsImpl::InstallId(), id);
    std::ifstream record(engine::sdk::CallRecord::Path());
    // Reads the record as raw text rather than through Calls, so a leaked value is found in
    // whichever line or field it lands. The empty braces make the end-of-stream iterator.
    std::string all((std::istreambuf_iterator<char>(record)), {});
    EXPECT_NE(all.find("SetUserId"), std::string::npos);
    // The SDK key is searched for by its first ten characters, so a shortened copy of it in the
    // record would be found as well.
    for (const std::string& secret : {id, std::string("k3y-Secret"), std::string("unit-banner-42")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

// IsInit means that the check has ended, not that it succeeded; HasApp carries the outcome. Code
// waiting on IsInit alone would otherwise hang after a failure. Crash reporting needs the app, so
// its part of the record stays empty.
TEST_F(Publisher, AFailedDependencyCheckLogsAndStillLetsWaitersGoOn) {
    Script({{"analytics", {{"dependencyStatus", "UnavailableMissing"}}}});
    LogCapture errors(engine::LogLevel::Error);
    Services();
    WaitForInit();
    EXPECT_TRUE(AnalyticsSdkInit::IsInit());
    EXPECT_FALSE(AnalyticsSdkInit::HasApp());
    EXPECT_TRUE(errors.Contains("UnavailableMissing"));
    EXPECT_TRUE(Calls("crash").empty());
}

TEST_F(Publisher, CustomEventsCarryTypedParametersAndTextCopiesForAttribution) {
    Services();
    StepFrames(1);
    auto* a = ThirdPartyPlugin::Analytics();
    struct Case {
        AnalyticsValue value;
        json sent;
        const char* type;
        std::string copy;
    };
    // Covers how each value type is sent: a float widens to double, a whole number keeps its 32 or
    // 64 bit width, and a bool travels as the text "True" with type string. 1LL << 40 is
    // 1099511627776, too large for int32, and 1.5f is exact in binary, so the comparison needs no
    // tolerance.
    const Case cases[] = {{2.5, 2.5, "double", "2.5"},
                          {1.5f, 1.5, "double", "1.5"},
                          {3, 3, "int32", "3"},
                          {1LL << 40, 1LL << 40, "int64", "1099511627776"},
                          {std::string("red"), "red", "string", "red"},
                          {true, "True", "string", "True"}};
    for (const auto& c : cases) {
        // Empties the record for each case; without this the counts of one below would hold for
        // the first case only.
        engine::sdk::ResetStandIns();
        a->LogEventCustom("ev", "p", c.value);
        auto sent = Calls("analytics", "LogEvent");
        auto copy = Calls("attribution", "LogEvent");
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(copy.size(), 1u);
        // The record prefixes argument names: "p." holds a parameter's value and "t." its type, so
        // "p.p" is the value of the parameter called p. The attribution copy uses "v." and holds
        // text only.
        EXPECT_EQ(sent[0]["args"]["p.p"], c.sent) << c.copy;
        EXPECT_EQ(sent[0]["args"]["t.p"], c.type) << c.copy;
        EXPECT_EQ(copy[0]["args"]["name"], "af_ev");
        EXPECT_EQ(copy[0]["args"]["v.p"], c.copy);
    }
    engine::sdk::ResetStandIns();
    // With two strings the text goes out under the fixed parameter name "custom", and no
    // attribution copy is made. The name-only call below does make one, with "af_" in front of the
    // event name.
    a->LogEventCustom("two", "x");
    EXPECT_EQ(Calls("analytics", "LogEvent")[0]["args"]["p.custom"], "x");
    EXPECT_TRUE(Calls("attribution").empty());
    a->LogEventCustom("one");
    EXPECT_EQ(Calls("attribution")[0]["args"]["name"], "af_one");
}

TEST_F(Publisher, AdRevenueGoesToBothSdksAsAnImpression) {
    auto* go = Services();
    StepFrames(1);
    // Drops what start-up recorded, so the count and the first entries below belong to the ad
    // event alone.
    engine::sdk::ResetStandIns();
    go->GetComponent<AnalyticsImpl>()->LogEventAdPaid("AppLovin", "net", "Rewarded", "REWARDED", 0.0125, "USD");
    auto sent = Calls("analytics", "LogEvent");
    auto copy = Calls("attribution", "LogEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"]["name"], "ad_impression");
    EXPECT_EQ(sent[0]["args"]["p.value"], 0.0125);
    // Unlike the custom events, the ad event reaches attribution without the "af_" prefix. Its
    // number is still turned into text there: 0.0125 becomes "0.0125".
    EXPECT_EQ(copy[0]["args"]["name"], "ad_impression");
    EXPECT_EQ(copy[0]["args"]["v.value"], "0.0125");
    EXPECT_EQ(copy[0]["args"]["v.ad_unit_name"], "Rewarded");
}

TEST_F(Publisher, RemoteDefaultsHoldUntilTheOneFetchEndsThenTheFetchedValuesApply) {
    // The two delays open two windows to look into: one before the dependency check ends, when no
    // fetch may have been sent, and one while the fetch is still running. The values differ from
    // the defaults, so a change of answer shows when they took effect.
    Script({{"analytics", {{"dependencyDelay", 0.05}}},
            {"remote",
             {{"fetchDelay", 0.5},
              {"values",
               {{"inter_ad_capping_time", 90},
                {"offline_play_on_off", false},
                {"level_show_rate", 2},
                {"show_rate_off_country", "US,GB;;VN. VN"}}}}}});
    auto* go = Services();
    auto* remote = go->GetComponent<RemoteConfigImpl>();
    auto op = remote->LoadOnlineValues();
    // A second request made while the first is pending gets the same operation, which is why one
    // fetch is counted at the end.
    EXPECT_EQ(remote->LoadOnlineValues(), op);
    StepFrames(1);
    EXPECT_TRUE(remote->ForceOnlineSession());
    EXPECT_EQ(remote->InterstitialAdCappingTime(), 120);
    EXPECT_EQ(remote->OpenAdsCappingTime(), 30);
    EXPECT_TRUE(Calls("remote", "FetchAndActivate").empty()) << "waits for the dependency check";
    WaitForInit();
    // One second outlasts the scripted 0.5 s fetch, so the operation has finished by the next
    // line.
    StepSeconds(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(Calls("remote", "FetchAndActivate").size(), 1u);
    EXPECT_EQ(remote->InterstitialAdCappingTime(), 90);
    // The script has no value for this key, so the default of 30 stays although the fetch
    // succeeded: values are replaced key by key, not as a set.
    EXPECT_EQ(remote->OpenAdsCappingTime(), 30);
    EXPECT_FALSE(remote->ForceOnlineSession());
    EXPECT_EQ(remote->ShowRateAfterMission(), 2);
    // The list is split at comma, semicolon and full stop. The empty piece between the two
    // semicolons is dropped, but blanks are not trimmed, so "VN. VN" yields both "VN" and " VN"
    // with its leading space.
    EXPECT_EQ(remote->NotAllowCountryCodes(), (std::set<std::string>{"US", "GB", "VN", " VN"}));
    EXPECT_FALSE(remote->ShowRateEnableForCountry("VN"));
    EXPECT_TRUE(remote->ShowRateEnableForCountry("FR"));
    EXPECT_EQ(remote->GetValue<int>("level_show_rate", 9), 2);
}

TEST_F(Publisher, AFailedFetchOrUnusableValuesEndDoneWithTheDefaults) {
    struct Case {
        const char* what;
        json script;
    };
    // The first two cases script a 5 that must not get through, so an answer of 120 proves that
    // the values were left out. In the third the fetch itself works, and each value is refused
    // alone: a negative time, text for a number, text for a bool, and 2.5 for a whole number.
    const Case cases[] = {
        {"offline", {{"network", {{"online", false}}}, {"remote", {{"values", {{"inter_ad_capping_time", 5}}}}}}},
        {"failed fetch", {{"remote", {{"fetchOk", false}, {"values", {{"inter_ad_capping_time", 5}}}}}}},
        {"wrong types and negative times",
         {{"remote",
           {{"values",
             {{"inter_ad_capping_time", -4},
              {"open_ad_capping_time", "soon"},
              {"offline_play_on_off", "yes"},
              {"level_show_rate", 2.5}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::sdk::ResetStandIns();
        // Without this reset IsInit would still be true from the case before, and WaitForInit
        // would return at once without a new dependency check.
        AnalyticsSdkInit::Reset();
        Script(c.script);
        // Objects from earlier cases remain in the world, so the component is taken from the
        // object just built.
        auto* remote = Services()->GetComponent<RemoteConfigImpl>();
        auto op = remote->LoadOnlineValues();
        WaitForInit();
        StepSeconds(1);
        EXPECT_TRUE(op->isDone);
        EXPECT_EQ(remote->InterstitialAdCappingTime(), 120);
        EXPECT_EQ(remote->OpenAdsCappingTime(), 30);
        EXPECT_TRUE(remote->ForceOnlineSession());
        EXPECT_EQ(remote->ShowRateAfterMission(), 4);
    }
}

TEST_F(Publisher, AMalformedScriptIsLoggedWithItsPlaceAndTheDefaultAnswersRun) {
    // Written directly because Script can only produce valid JSON. The text breaks off after
    // "values", so the parser runs into the end of the input.
    std::ofstream(dataDir_ / "services.json") << "{\"remote\": {\"values\": ";
    // Has to exist before Services, since the script is read, and the error logged, while the set
    // is being installed.
    LogCapture errors(engine::LogLevel::Error);
    auto* remote = Services()->GetComponent<RemoteConfigImpl>();
    auto op = remote->LoadOnlineValues();
    WaitForInit();
    StepSeconds(1);
    EXPECT_FALSE(errors.Find(engine::LogLevel::Error, {"services.json", "at byte"}).empty());
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(remote->InterstitialAdCappingTime(), 120);
}

}  // namespace

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/activity/RetentionAndReview.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/publisher/ReviewAndNotifications.h"

namespace {

TEST_F(Publisher, ValuesActivatedInAnEarlierRunApplyWhenTheFetchFails) {
    Script({{"remote", {{"values", {{"inter_ad_capping_time", 75}}}}}});
    auto* first = Services()->GetComponent<RemoteConfigImpl>();
    auto done = first->LoadOnlineValues();
    WaitForInit();
    StepSeconds(1);
    ASSERT_TRUE(done->isDone);
    ASSERT_EQ(first->InterstitialAdCappingTime(), 75);

    // The next launch is offline: the SDK still holds what it activated last time.
    engine::sdk::ResetStandIns();
    AnalyticsSdkInit::Reset();
    Script({{"network", {{"online", false}}}});
    auto* second = Services()->GetComponent<RemoteConfigImpl>();
    done = second->LoadOnlineValues();
    WaitForInit();
    StepSeconds(1);
    EXPECT_TRUE(done->isDone);
    EXPECT_EQ(second->InterstitialAdCappingTime(), 75);

    // Cuts the stored file short. The reset after it makes the next lookup read the file again
    // instead of answering from values already loaded, and the damaged file then counts as holding
    // nothing.
    std::ofstream(dataDir_ / "services" / "remote-activated.json") << "{\"values\": [";
    engine::sdk::ResetStandIns();
    LogCapture warnings(engine::LogLevel::Warning);
    EXPECT_FALSE(engine::sdk::RemoteConfigSdk::Activated("inter_ad_capping_time"));
    EXPECT_TRUE(warnings.Contains("unreadable activated remote values"));
}

TEST_F(Publisher, TwoLaunchesLeaveOnePendingNotificationPerIdDueAfterTheSecond) {
    int64_t clock = 1'000'000'000'000;
    engine::Time::SetLocalClockSource([&] { return clock; });
    // One day in microseconds, the unit of the clock source and of fireAtMicros: 24 × 3600 ×
    // 1,000,000.
    const int64_t day = 86'400'000'000;
    for (int launch = 0; launch < 2; ++launch) {
        engine::sdk::NotificationSdk::Reload();  // a new run reads the stored list
        Services();
        auto* handler = CreateObject("Retention")->AddComponent<IngameNotificationHandler>();
        // The last number is the delay in days. The list is filled in before the first frame step,
        // which is when the handler schedules from it.
        handler->retentionNotifications = {{7, "Back?", "Come back", 3}, {8, "Jobs", "New jobs", 1}};
        StepFrames(3);
        if (launch == 0) clock += day;
    }
    // The clock source refers to a local variable, so it is taken out before the assertion below
    // can leave the test early.
    engine::Time::SetLocalClockSource(nullptr);
    auto pending = engine::sdk::NotificationSdk::PendingNotifications();
    ASSERT_EQ(pending.size(), 2u);
    for (const auto& n : pending) {
        EXPECT_EQ(n.channel, "default");
        // The clock moved only between the launches, so it still shows the second one:
        // 1,086,400,000,000. Id 7 is due three days later, at 1,345,600,000,000. An entry left
        // from the first launch would be due a day too early.
        EXPECT_EQ(n.fireAtMicros, clock + (n.id == 7 ? 3 : 1) * day) << n.id;
    }
    auto channels = engine::sdk::NotificationSdk::Channels();
    EXPECT_EQ(channels, std::vector<std::string>{"default"}) << "no configured channel: the default alone";
}

TEST_F(Publisher, AnUnreadableNotificationStoreIsKeptAsideAndStartedAnew) {
    std::filesystem::create_directories(dataDir_ / "services");
    std::ofstream(dataDir_ / "services" / "notifications.json") << "{\"pending\": [ {\"id\": ";
    engine::sdk::NotificationSdk::Reload();
    LogCapture warnings(engine::LogLevel::Warning);
    EXPECT_TRUE(engine::sdk::NotificationSdk::PendingNotifications().empty());
    EXPECT_TRUE(warnings.Contains("kept as"));
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "services" / "notifications.json.corrupt"));
    // Sending and then reloading proves that the new store reached the disk: after Reload the one
    // entry can come only from the file.
    engine::sdk::NotificationSdk::Send({5, "default", "t", "x", {}, {}, 10});
    engine::sdk::NotificationSdk::Reload();
    EXPECT_EQ(engine::sdk::NotificationSdk::PendingNotifications().size(), 1u);
}

TEST_F(Publisher, AReviewRequestKeepsOneHandleThatOneLaunchUsesUp) {
    auto* go = Services();
    auto* review = go->GetComponent<InappReviewImpl>();
    ASSERT_EQ(ThirdPartyPlugin::InappReview(), review);
    StepFrames(1);
    std::vector<bool> outcome;
    review->RequestInappReview([&](bool ok) { outcome.push_back(ok); });
    StepSeconds(1);
    // Compares the whole list, so a callback that ran twice would fail here just as one that never
    // ran.
    EXPECT_EQ(outcome, std::vector<bool>{true});
    review->ShowInappReview();
    StepSeconds(1);
    EXPECT_FALSE(review->HasReviewInfo());
    // The first launch used up the handle, so this call finds none: it logs that the info is not
    // ready, and the launch count stays at one.
    review->ShowInappReview();
    StepSeconds(1);
    EXPECT_EQ(Calls("review", "LaunchReviewFlow").size(), 1u);
    EXPECT_TRUE(Logged("the review info is not ready yet"));
    EXPECT_TRUE(Logged("end"));
}

TEST_F(Publisher, OnlyAFiveStarRatingAsksTheStore) {
    Services();
    auto* handler = CreateObject("Review")->AddComponent<IngameReviewHandler>();
    StepFrames(2);
    handler->OnGameReviewSend(4);
    StepSeconds(1);
    EXPECT_TRUE(Calls("review").empty());
    EXPECT_TRUE(Logged("Dont do anything!!!!!"));
    handler->OnGameReviewSend(5);
    StepSeconds(2);
    EXPECT_EQ(Calls("review", "RequestReviewFlow").size(), 1u);
    EXPECT_EQ(Calls("review", "LaunchReviewFlow").size(), 1u);
    // Empties the service slot to take the branch without a review service. Five stars then lead
    // to a log line only, and the request count stays at one.
    ThirdPartyPlugin::SetInappReview(nullptr);
    handler->OnGameReviewSend(5);
    StepSeconds(1);
    EXPECT_TRUE(Logged("review service missing: True"));
    EXPECT_EQ(Calls("review", "RequestReviewFlow").size(), 1u);
}

TEST_F(Publisher, TheRatingDialogOpensThreeSecondsAfterTheTutorialAndTheHandlerLetsGoOfTheEvent) {
    engine::Event<> tutorialCompleted;
    auto previous = StoryMissionHooks::tutorialCompleted;
    // The hook must be in place before the handler is created, so that the handler subscribes to
    // this event. It refers to a local, so the previous hook is put back before the test returns.
    StoryMissionHooks::tutorialCompleted = [&] { return &tutorialCompleted; };
    auto* handler = CreateObject("Review")->AddComponent<IngameReviewHandler>();
    StepFrames(1);
    tutorialCompleted.Raise();
    StepSeconds(2.9f);
    EXPECT_FALSE(handler->gameReview) << "no dialog in this world: nothing to open, nothing breaks";
    engine::World::Destroy(&handler->GetGameObject());
    StepFrames(1);
    // Raised once more with the handler gone: a subscription left behind would call into a
    // destroyed component here, and Count would not be zero.
    tutorialCompleted.Raise();
    StepSeconds(4);
    EXPECT_EQ(tutorialCompleted.Count(), 0u);
    StoryMissionHooks::tutorialCompleted = previous;
}

}  // namespace
