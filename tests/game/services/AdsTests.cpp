#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/publisher/AdsImpl.h"
#include "tests/game/services/PublisherFixture.h"

namespace {

using nlohmann::json;

class Ads : public gridtown::testing::PublisherFixture {
protected:
    // Ads load at once and close after a second; the dependency check answers at once.
    void Start(json extra = json::object()) {
        json script = {{"ads",
                        {{"initDelay", 0},
                         {"interstitial", {{"loadDelay", 0}, {"showSeconds", 1}}},
                         {"rewarded", {{"loadDelay", 0}, {"showSeconds", 1}}},
                         {"appOpen", {{"loadDelay", 0}, {"showSeconds", 1}}}}}};
        // A merge patch changes just the keys it names, at any depth. Passing ads.rewarded.grant =
        // false keeps the rewarded loadDelay of 0 and showSeconds of 1.
        script.merge_patch(extra);
        Script(script);
        go = Services();
        ads = go->GetComponent<AdsImpl>();
        StepFrames(3);
    }
    // Analytics event names since the last call.
    std::vector<std::string> Events() {
        // The field seen marks how far the record has been read. Each call returns the names after
        // that mark and moves it to the end, so calling this and ignoring the result discards
        // earlier events.
        std::vector<std::string> out;
        auto calls = Calls("analytics", "LogEvent");
        for (size_t i = seen; i < calls.size(); ++i) out.push_back(calls[i]["args"]["name"]);
        seen = calls.size();
        return out;
    }
    // Counts over the whole record, unlike Events, so the result does not depend on earlier reads.
    size_t Count(const std::string& call, const std::string& format) {
        size_t n = 0;
        for (const auto& c : Calls("ads", call)) n += c["args"]["format"] == format;
        return n;
    }
    engine::GameObject* go = nullptr;
    AdsImpl* ads = nullptr;
    size_t seen = 0;
};

using V = std::vector<std::string>;

TEST_F(Ads, InterstitialAndAppOpenFollowTheCappingTimesInGameTime) {
    Start();
    ASSERT_EQ(ThirdPartyPlugin::Ads(), ads);
    ASSERT_TRUE(ads->IsInterstitialReady());
    Events();
    // Steps by the difference to the current game time, so the call lands at 100 s whatever Start
    // used up. It is refused there and passes 30 s later.
    StepSeconds(100 - static_cast<float>(engine::Time::TimeAsDouble()));
    ads->ShowInterstitial();
    EXPECT_EQ(Events(), (V{"inters_api_called"}));
    StepSeconds(30);
    ads->ShowInterstitial();
    EXPECT_EQ(Events(), (V{"inters_api_called", "inters_pass_capping_time", "inters_api_eligible"}));
    StepSeconds(2);
    EXPECT_EQ(Events(), (V{"inters_displayed", "ad_impression"}));
    EXPECT_EQ(Count("Show", "INTER"), 1u);
    // At 150 s the interstitial shown at about 130 s is 20 s old, so the app-open ad passes its
    // own cap but is not eligible. Another 15 s makes the gap about 35 s and it is shown.
    StepSeconds(150 - static_cast<float>(engine::Time::TimeAsDouble()));
    ads->ShowAppOpenAds();
    EXPECT_EQ(Events(), (V{"appopen_api_called", "appopen_pass_capping_time"})) << "within 30 s of the interstitial";
    StepSeconds(15);
    ads->ShowAppOpenAds();
    EXPECT_EQ(Events(), (V{"appopen_api_called", "appopen_pass_capping_time", "appopen_api_eligible"}));
    EXPECT_EQ(Count("Show", "APPOPEN"), 1u);
}

TEST_F(Ads, RemoveAdsSilencesInterstitialsAndAppOpenButNotRewarded) {
    Start();
    // At 200 s both caps have run out, as the capping test shows, so the silence comes from the
    // remove-ads flag.
    StepSeconds(200);
    Events();
    ads->SetIsRemoveAds(true);
    ads->ShowInterstitial();
    ads->ShowAppOpenAds();
    EXPECT_TRUE(Events().empty());
    std::vector<bool> outcome;
    ads->ShowRewardedAd([&](bool claimed) { outcome.push_back(claimed); });
    StepSeconds(2);
    EXPECT_EQ(outcome, std::vector<bool>{true});
    EXPECT_EQ(Count("Show", "INTER") + Count("Show", "APPOPEN"), 0u);
}

// Results are collected in vectors, so comparing with a one-element vector checks the value and
// also that the callback ran exactly once. The last column counts only for the case with two
// requests, where the older one hears false and the newer one true.
TEST_F(Ads, EveryRewardedRequestHearsExactlyOnceAndNeverFromInsideTheCall) {
    struct Case {
        const char* what;
        json script;
        int requests;
        std::vector<bool> first, last;
    };
    const Case cases[] = {
        {"granted", json::object(), 1, {true}, {true}},
        {"closed early", {{"ads", {{"rewarded", {{"grant", false}}}}}}, 1, {false}, {false}},
        {"no ad ready", {{"ads", {{"rewarded", {{"loadFailures", 99}}}}}}, 1, {false}, {false}},
        {"display failure", {{"ads", {{"rewarded", {{"displayFails", true}}}}}}, 1, {false}, {false}},
        {"replaced by a newer request", {{"ads", {{"rewarded", {{"fill", 2}}}}}}, 2, {false}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::sdk::ResetStandIns();
        AnalyticsSdkInit::Reset();
        Start(c.script);
        std::vector<bool> first, last;
        ads->ShowRewardedAd([&](bool v) { first.push_back(v); });
        if (c.requests == 2) ads->ShowRewardedAd([&](bool v) { last.push_back(v); });
        EXPECT_TRUE(first.empty() && last.empty()) << "called back from inside the call";
        StepSeconds(3);
        EXPECT_EQ(first, c.first);
        if (c.requests == 2) EXPECT_EQ(last, c.last);
        // The old service goes while first and last are still in scope, since its callbacks hold
        // references to them.
        engine::World::Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Ads, FailedLoadsRetryWithAGrowingBackOff) {
    // The delay is two to the power of the attempt, held at 64 from the sixth attempt on.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt) EXPECT_EQ(AdsMediation::RetryDelay(attempt), expected[attempt - 1]);
    Start({{"ads", {{"interstitial", {{"loadFailures", 3}}}}}});
    // Three scripted failures give loads at about 0, 2, 6 and 14 s. The fourth succeeds, which
    // makes the ad ready and sets the retry counter back to 0.
    EXPECT_EQ(Count("Load", "INTER"), 1u);
    StepSeconds(1.9f);
    EXPECT_EQ(Count("Load", "INTER"), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(Count("Load", "INTER"), 2u);
    StepSeconds(4);
    EXPECT_EQ(Count("Load", "INTER"), 3u);
    StepSeconds(8);
    EXPECT_EQ(Count("Load", "INTER"), 4u);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_EQ(go->GetComponent<AdsMediation>()->interstitialRetryAttempt, 0);
    size_t failed = 0;
    for (const auto& e : Calls("analytics", "LogEvent")) failed += e["args"]["name"] == "inters_load_failed";
    EXPECT_EQ(failed, 3u);
}

TEST_F(Ads, TheBannerIsShownOnceAndKeepsNoIdInTheRecord) {
    Start({{"units", {{"banner", "ca-unit-banner-777"}}}, {"sdkKey", "very-secret-key"}});
    ads->ShowBanner(true);
    ads->ShowBanner(true);
    EXPECT_EQ(Calls("ads", "ShowBanner").size(), 1u);
    EXPECT_TRUE(engine::sdk::AdsSdk::BannerVisible());
    EXPECT_EQ(ads->GetBannerHeight(), 50);
    // Searches every recorded line, not just the banner calls, because the id or the key could
    // also leak through initialisation.
    for (const auto& line : engine::sdk::CallRecord::Lines()) {
        EXPECT_EQ(line.find("ca-unit-banner-777"), std::string::npos) << line;
        EXPECT_EQ(line.find("very-secret-key"), std::string::npos) << line;
    }
}

}  // namespace
