#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/SdkStandIns.h"
#include "game/activity/IngameForceOnlineHandler.h"
#include "game/publisher/RemoteConfigImpl.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/WorldFixture.h"

namespace {

// No remote service bound counts as forced; the network answer is scripted.
class ForceOnline : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Online(true);
        ThirdPartyPlugin::SetRemoteConfig(nullptr);
        screen = CreateObject("OfflineScreen");
        screen->SetActive(false);
        gate = CreateObject("Gate")->AddComponent<IngameForceOnlineHandler>();
        gate->forceOnlineCanvas = screen;
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::sdk::Script::LoadText("");
        WorldFixture::TearDown();
    }
    static void Online(bool online) {
        engine::sdk::Script::LoadText(online ? R"({"network":{"online":true}})" : R"({"network":{"online":false}})");
    }
    engine::GameObject* screen = nullptr;
    IngameForceOnlineHandler* gate = nullptr;
};

TEST_F(ForceOnline, ForcedOfflineShowsTheScreenAtTheFirstEvaluationAndKeepsIt) {
    gate->forceOffline = true;
    StepSeconds(4.9f);
    EXPECT_FALSE(screen->ActiveSelf());
    StepSeconds(2.8f);  // 5 s to fall due, 2.5 s of grace
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FALSE(gate->HasInternet());
    StepSeconds(30);
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_GT(gate->repeatCounter, 0) << "unchanged results only count";
}

TEST_F(ForceOnline, BackOnlineHidesTheScreenWithinOneOfflineIntervalAndTheGrace) {
    Online(false);
    StepSeconds(8);
    ASSERT_TRUE(screen->ActiveSelf());
    Online(true);
    StepSeconds(5 + 2.7f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(gate->HasInternet());
    EXPECT_EQ(gate->repeatCounter, 0);
}

TEST_F(ForceOnline, AtTimeScaleZeroNoCheckFallsDue) {
    StepFrames(1);
    Online(false);
    engine::Time::SetTimeScale(0);
    StepSeconds(20);
    EXPECT_FALSE(gate->flagCheck);
    EXPECT_FALSE(screen->ActiveSelf());
    engine::Time::SetTimeScale(1);
    StepSeconds(8);
    EXPECT_TRUE(screen->ActiveSelf());
}

TEST_F(ForceOnline, AResumeSetsFifteenSecondsAndClearsADueCheck) {
    StepSeconds(5.05f);
    World().NotifyPause(false);
    EXPECT_FALSE(gate->flagCheck);
    EXPECT_FLOAT_EQ(gate->timer, 15);
}

TEST_F(ForceOnline, NotForcedHidesAShownScreenAndCountsAsOnline) {
    Online(false);
    StepSeconds(8);
    ASSERT_TRUE(screen->ActiveSelf());
    auto* remote = CreateObject("Remote")->AddComponent<RemoteConfigImpl>();  // not forced before its start step
    ThirdPartyPlugin::SetRemoteConfig(remote);
    ASSERT_FALSE(remote->ForceOnlineSession());
    StepSeconds(1);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(gate->HasInternet());
}

}  // namespace
