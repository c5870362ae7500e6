// The daily-reward context over the board the city places, on a fixed clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/rewards/DailyRewardContext.h"
#include "game/ui/rewards/DailyRewardUIManager.h"
#include "tests/game/ui/HudTestUtil.h"
#include "tests/support/EventTape.h"

namespace {

using engine::LocalDateTime;
using Reward = DailyRewardConfig::CustomReward;

// The profile, the reward track and the ad counter outlive a single scene here. Calling Scene()
// again stands for a later visit, with the earlier claims kept in preferences and in the profile.
class DailyReward : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::InstallTweens(World());
        engine::Time::SetTimeScale(1);
        // Ten minutes before midnight, so a short step crosses into the next date. The last
        // argument is the offset in minutes, which appears as +01:00 in the stored record.
        SetNow(LocalDateTime::FromLocal(2026, 3, 5, 23, 50, 0, 60));
        auto* shop = CreateObject("Shop")->AddComponent<ShopItemManager>();
        shop->resourceLibaryData = engine::ContentDatabase::Get().LoadAsset<ResourceLibaryData>("data/catalogue/ShopLibrary.json");
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        // The currency entry has to exist before the next line writes through the pointer, and
        // Coins() relies on it later.
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount = 0;
        rewardConfig = std::make_shared<DailyRewardConfig>();
        auto day = [](std::vector<Reward> r) { return DailyRewardConfig::DailyReward{std::move(r), "ui/icons/Coin.json", false}; };
        // Seven days: the first pays 100 coins and a bat, the second 50 coins, the third names an
        // unknown item, the fourth to sixth are empty and the last pays 7 coins. The tests' coin
        // totals and bit masks follow from this layout.
        rewardConfig->DailyRewards = {day({{"MoneyPack", true, 100}, {"BASEBALL_BAT", false, 0}}), day({{"MoneyPack", true, 50}}),
                                day({{"NO_SUCH_ITEM", false, 0}}), day({}), day({}), day({}), day({{"MoneyPack", true, 7}})};
        ads = CreateObject("Ads")->AddComponent<CountingAds>();
        ThirdPartyPlugin::SetAds(ads);
        received.Watch(GameWorldEvent::OnReceivedItemEvt, [](const std::vector<std::string>& ids) {
            std::string s;
            for (const std::string& id : ids) s += id + ";";
            return s;
        });
    }
    // An open board sets the time scale to 0, and that value is global, so it is put back even
    // when a test stops early.
    void TearDown() override {
        ThirdPartyPlugin::SetAds(nullptr);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    void SetNow(LocalDateTime t) {
        now = t;
        // The source reads `now` on every call, so the clock stands still until a test sets
        // another time.
        engine::Clock::SetSource([this] { return now; });
    }
    // A fresh scene's context and board, as the city places them.
    DailyRewardContext* Scene() {
        // The old context and board go at once, not at the end of a frame, so that two contexts
        // never work on the same stored track. Both pointers are assigned again below.
        if (context) engine::World::DestroyImmediate(&context->GetGameObject());
        if (board) engine::World::DestroyImmediate(&board->GetGameObject());
        engine::GameObject* ui = engine::Instantiate(engine::TemplateRef{"ui/DailyRewardBoard.json"});
        board = ui ? ui->GetComponent<DailyRewardUIManager>() : nullptr;
        EXPECT_NE(board, nullptr);
        engine::GameObject* go = CreateObject("Rewards");
        // The object stays inactive while the display and the configuration are set, so the
        // context doesn't start without them. Activating it and stepping one frame then starts it
        // fully wired.
        go->SetActive(false);
        context = go->AddComponent<DailyRewardContext>();
        context->display = engine::Ref<DailyRewardUIManager>(board);
        context->dailyRewardConfig = rewardConfig;
        go->SetActive(true);
        StepFrames(1);
        return context;
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }
    std::string Stored() { return engine::Prefs::GetString("daily_reward"); }

    LocalDateTime now;
    ProgressManager* progress = nullptr;
    std::shared_ptr<DailyRewardConfig> rewardConfig;
    CountingAds* ads = nullptr;
    DailyRewardContext* context = nullptr;
    DailyRewardUIManager* board = nullptr;
    gridtown::testing::EventTape received;
};

TEST_F(DailyReward, TheFirstStartOpensDayOneAndAClaimPaysItemsThenCoins) {
    Scene()->ShowDailyReward();
    ASSERT_TRUE(board->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Bit 0 stands for day 1, so a claimable mask of 1 means that day alone. Seven days give a
    // largest mask of 2^7 - 1 = 127.
    EXPECT_EQ(Stored(),
              "{\"hasInited\":true,\"lastRecordTime\":\"2026-03-05T23:50:00+01:00\",\"claimableMask\":1,"
              "\"claimedMask\":0,\"maxBit\":127,\"unlockedDay\":1,\"maxDayRecord\":7}");
    EXPECT_EQ(board->specialRewardButton.DayText->GetText(), "DAY 7") << "six normal buttons";
    EXPECT_EQ(board->dailyRewardButtons[5].DayText->GetText(), "DAY 6");
    EXPECT_TRUE(board->dailyRewardButtons[0].claimableSign->ActiveSelf());
    EXPECT_FALSE(board->dailyRewardButtons[1].claimableSign->ActiveSelf());
    EXPECT_FALSE(board->dailyRewardButtons[1].claimedSign->ActiveSelf()) << "a locked day shows neither sign";

    board->claimBtn->onClick.Invoke();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(progress->IsHaveItem("BASEBALL_BAT"));
    // The event lists item ids and leaves the coins out, so a coin-only day would not name
    // MoneyPack here.
    EXPECT_EQ(received.entries, std::vector<std::string>({"BASEBALL_BAT;"}));
    StepFrames(1);
    EXPECT_EQ(board->claimUI->receiveTxt->GetText(), "You receive Baseball bat") << "items first, coins last";
    EXPECT_NE(Stored().find("\"claimedMask\":1"), std::string::npos);

    // The claim popup closes the board and gives time back.
    board->claimUI->OnCloseClaimButton();
    StepFrames(2);
    EXPECT_FALSE(board->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // Again the same day: nothing to claim, nothing opens.
    Scene()->ShowDailyReward();
    EXPECT_FALSE(board->IsOpen());
}

TEST_F(DailyReward, MissedDaysAddUpAndAnAdClaimTriplesTheCoinsOnly) {
    Scene()->ShowDailyReward();
    board->claimBtn->onClick.Invoke();
    // 23:50 plus 1,200 seconds is 00:10. Only twenty minutes have passed, so the new day comes
    // from the calendar date and not from a full 24 hours.
    SetNow(now.AddSeconds(20 * 60));  // 00:10, the next day
    Scene()->ShowDailyReward();
    ASSERT_TRUE(board->IsOpen());
    // The board was already open when the ad became ready, so it is opened again to bring the ad
    // button up to date.
    ads->rewardedReady = true;
    board->Open();
    EXPECT_TRUE(board->watchRewardAndClaimBtn->GetGameObject().ActiveSelf());
    board->watchRewardAndClaimBtn->onClick.Invoke();
    EXPECT_EQ(ads->rewarded, 1);
    // Day 1 paid 100 without an ad, and day 2 pays 50 x 3 = 150 with one.
    EXPECT_EQ(Coins(), 100 + 150);

    // Two days skipped: days 3 to 5 unlock together; day 3's only item is unknown and pays nothing.
    SetNow(now.AddSeconds(3 * 86400));
    ads->rewardEarned = false;
    Scene()->ShowDailyReward();
    // Day 1 was 5 March and the clock now stands at 9 March, four dates later, so day 5 is
    // reached.
    EXPECT_NE(Stored().find("\"unlockedDay\":5"), std::string::npos) << Stored();
    board->watchRewardAndClaimBtn->onClick.Invoke();
    // Days 3 to 5 hold no coins, so the total stays at 100 + 150 = 250. The mask below shows that
    // they were claimed all the same.
    EXPECT_EQ(Coins(), 250) << "a refused ad still claims, without the bonus";
    // 31 is binary 11111: bits 0 to 4, for days 1 to 5.
    EXPECT_NE(Stored().find("\"claimedMask\":31"), std::string::npos);
    EXPECT_FALSE(board->IsOpen()) << "no message at all closes the board at once";
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(Logged("NO_SUCH_ITEM"));
}

TEST_F(DailyReward, AnUnreadableTrackIsKeptAsideAndANewOneStarts) {
    engine::Prefs::SetString("daily_reward", "{\"hasInited\":true,\"maxDayRecord\":12}");
    Scene()->ShowDailyReward();
    // The rejected text is kept word for word under a second key before the main key is
    // overwritten, so a player's record isn't lost when it can't be used.
    EXPECT_EQ(engine::Prefs::GetString("daily_reward.unreadable"), "{\"hasInited\":true,\"maxDayRecord\":12}");
    EXPECT_FALSE(Errors().empty());
    EXPECT_NE(Stored().find("\"unlockedDay\":1,\"maxDayRecord\":7"), std::string::npos) << "the fallback, recorded";
    EXPECT_TRUE(board->IsOpen());
}

}  // namespace
