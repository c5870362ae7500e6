/*
 * Tests the lucky wheel from its prize table to its moving strip. FortuneData builds the slots,
 * LuckySpinManager keeps the countdown and the date of the last free spin, and the auto-slide
 * wheel ties them together: opening it freezes game time, a spin pays at once, and closing it
 * restores time. The date is kept in the preference store and the time scale is global, so tests
 * set both explicitly. Two older wheels are checked by their motion alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/world/rewards/FortuneData.h"
#include "game/world/rewards/LuckySpinConfig.h"
#include "game/world/rewards/LuckySpinManager.h"
#include "game/world/rewards/WheelOfFortuneMechanics.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerSlide.h"
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"
#include "tests/support/WorldFixture.h"

namespace {

std::shared_ptr<ItemData> Item(const std::string& id) {
    auto item = std::make_shared<ItemData>();
    item->ItemId = id;
    return item;
}

class LuckyWheel : public gridtown::testing::WorldFixture {
protected:
    // Set in the constructor because it runs before SetUp, so the value is in place when the base
    // fixture starts.
    LuckyWheel() { config.fixedDeltaTime = 0.02f; }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Time::SetTimeScale(1);
        progress = CreateObject("Progress")->AddComponent<ProgressManager>();
        if (!progress->CurrentProfile().GetCurrency("COIN_TYPE"))
            progress->CurrentProfile().PlayerCurrencies().push_back(PlayerCurrency{"COIN_TYPE", 0});
        fortune = std::make_shared<FortuneData>();
        fortune->FortunePool = {Item("A"), Item("B")};
    }
    // Tests here leave the time scale at 0, and it is global. Resetting it on the way out keeps
    // later tests from running with frozen game time.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Builds the manager inactive, so the prize data and the interval are set before it wakes. An
    // interval of 0 means no wait before a free spin.
    LuckySpinManager* Model(int interval) {
        engine::GameObject* go = CreateObject("Lucky");
        go->SetActive(false);
        auto* m = go->AddComponent<LuckySpinManager>();
        m->data = fortune;
        m->timeToCountdown = interval;
        go->SetActive(true);
        return m;
    }
    float Coins() { return progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount; }

    ProgressManager* progress = nullptr;
    std::shared_ptr<FortuneData> fortune;
};

TEST_F(LuckyWheel, TheWheelHoldsUnownedPoolItemsAndCoinPacksForTheRest) {
    std::vector<std::string> ids;
    auto slots = fortune->Build({}, ids);
    ASSERT_EQ(ids.size(), 5u);
    // Both unowned items must be on the wheel, once each; the other three of the five slots fall
    // back to coin packs.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "A") + std::count(ids.begin(), ids.end(), "B"), 2);
    for (const auto& s : slots) {
        // Weights come in steps of ten from 10 to 80. Items that are not coins carry a quantity of
        // 0.
        EXPECT_TRUE(s.chance >= 10 && s.chance <= 80 && s.chance % 10 == 0) << s.chance;
        const bool coins = s.id == "MoneyPack";
        EXPECT_EQ(s.minQuantity, coins ? fortune->minGoldQuantity : 0);
        EXPECT_EQ(s.maxQuantity, coins ? fortune->maxGoldQuantity : 0);
    }
    // The same ids vector is passed again and must end with exactly five entries, so Build
    // replaces the old contents and does not append.
    fortune->Build({"A", "B"}, ids);
    EXPECT_EQ(ids, std::vector<std::string>(5, "MoneyPack")) << "all owned";

    fortune->chances.clear();
    EXPECT_NE(fortune->CheckLoaded(), "") << "no weights, no wheel";
    struct Motion {
        float timeToReachB, endLoop, startSpin, endSpin;
        bool ok;
    };
    // The first row is valid and each later row changes one field: no travel time, a loop that
    // ends only 0.5 away, and an end that lies on the positive side.
    for (const Motion& m : {Motion{3, -1200, 0, -900, true}, Motion{0, -1200, 0, -900, false},
                            Motion{3, -0.5f, 0, -900, false}, Motion{3, -1200, 0, 10, false}}) {
        LuckySpinConfig c;
        c.timeToReachB = m.timeToReachB, c.endLoop = m.endLoop, c.startSpin = m.startSpin, c.endSpin = m.endSpin;
        EXPECT_EQ(c.CheckLoaded().empty(), m.ok) << m.timeToReachB << " " << m.endLoop << " " << m.endSpin;
    }
}

TEST_F(LuckyWheel, OneFreeSpinPerCalendarDateOnceTheCountdownIsOver) {
    LuckySpinManager* m = Model(0);
    struct Case {
        bool stored;
        int value;
        bool free;
        const char* what;
    };
    const int today = engine::Clock::Now().LocalDateKey();
    // The stored number is compared as a whole date. Neither 5 nor today - 100 equals today's key,
    // so both leave the spin free, while matching on the day of the month alone could refuse it.
    for (const Case& c : {Case{false, 0, true, "never spun"}, Case{true, today, false, "spun today"},
                          Case{true, 5, true, "an old day-of-month value, the 5th"},
                          Case{true, today - 100, true, "the 5th of last month"}}) {
        if (c.stored)
            engine::Prefs::SetInt("todayIsPresent", c.value);
        else
            engine::Prefs::DeleteKey("todayIsPresent");
        EXPECT_EQ(m->IsHaveFreeSpin(), c.free) << c.what;
    }
    m->StartCountdownForFreeTicket();
    EXPECT_EQ(engine::Prefs::GetInt("todayIsPresent"), today);
    // Set after StartCountdownForFreeTicket, which would overwrite it. With the stored date
    // deleted, the running countdown is the only thing left to refuse the spin.
    m->currentTimeToCountdown = 10;
    engine::Prefs::DeleteKey("todayIsPresent");
    EXPECT_FALSE(m->IsHaveFreeSpin()) << "not while counting";
}

TEST_F(LuckyWheel, TheCountdownRunsInRealTimeAndHoldsWhileStopped) {
    LuckySpinManager* m = Model(3);
    engine::Time::SetTimeScale(0);
    // One whole second fits into 1.5, so the count goes from 3 to 2. Stopping half-way between
    // ticks also keeps rounding of the frame times from deciding the result.
    StepSeconds(1.5f);
    EXPECT_EQ(m->currentTimeToCountdown, 2) << "real seconds, whatever the time scale";
    m->isStopTime = true;
    StepSeconds(3);
    EXPECT_EQ(m->currentTimeToCountdown, 2) << "held while the screen is open";
    std::vector<IGameEventAuthor::EventDescriptor> offered;
    m->GetAllAvailableEvents(offered);
    EXPECT_TRUE(offered.empty());
    m->isStopTime = false;
    // The half second left over from the first step still counts: 0.5 + 1.5 makes two full ticks,
    // taking the count from 2 to 0.
    StepSeconds(1.5f);
    EXPECT_EQ(m->currentTimeToCountdown, 0);
    m->GetAllAvailableEvents(offered);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].id, "lucky_spin_event");
}

TEST_F(LuckyWheel, ASpinPaysAtOnceAndTheStripStopsOnItsEndAtTimeScaleZero) {
    LuckySpinManager* m = Model(0);
    // With no items in the pool every slot is a coin pack, so whichever one wins, the payment
    // shows in the coin balance.
    fortune->FortunePool.clear();  // five coin slots
    engine::GameObject* go = CreateObject("Wheel");
    go->SetActive(false);
    auto* w = go->AddComponent<WheelOfFortuneMechanicsVerAutoSlide>();
    w->controller = engine::Ref<LuckySpinManager>(m);
    w->config = std::make_shared<LuckySpinConfig>();
    w->config->endLoop = -1200, w->config->startSpin = 0, w->config->endSpin = -900, w->config->timeToReachB = 3;
    engine::GameObject* claim = CreateObject("Claim");
    claim->SetActive(false);
    w->claimPopup = engine::Ref<engine::GameObject>(claim);
    go->SetActive(true);
    StepFrames(1);
    StepSeconds(1);
    // Opening the wheel sets the time scale to 0, so the strip below has to move on real time or
    // it would never reach its end.
    w->ActiveSpin(true);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    w->FreeSpin();
    const float paid = Coins();
    EXPECT_GE(paid, fortune->minGoldQuantity) << "paid before the strip stops";
    EXPECT_NE(engine::Prefs::GetInt("todayIsPresent"), 0) << "today's free spin is used";
    // The limit turns a strip that never stops into a failed check instead of an endless loop.
    int frames = 0;
    while (w->isSpinning && frames++ < 2000) StepFrames(1);
    EXPECT_FALSE(w->isSpinning);
    EXPECT_LE(std::fabs(w->currentValue - w->endSpin), 0.1f);
    EXPECT_TRUE(claim->ActiveSelf());
    w->ClosePopup();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(m->currentTimeToCountdown, m->timeToCountdown);
    // Closing the popup must not pay the prize a second time.
    EXPECT_EQ(Coins(), paid);
}

TEST_F(LuckyWheel, TheRemoteIntervalIsClampedAndNonNumbersGiveTheConfiguredOne) {
    using W = WheelOfFortuneMechanicsVerAutoSlide;
    EXPECT_EQ(W::IntervalFrom(299.9f, 300), 299);
    EXPECT_EQ(W::IntervalFrom(0, 300), 0);
    EXPECT_EQ(W::IntervalFrom(-5, 300), 0);
    EXPECT_EQ(W::IntervalFrom(1e12f, 300), 86400);
    // NaN compares false with every limit, so clamping alone would let it through, and converting
    // it to int is undefined. It takes the configured 300, and so does infinity, although the
    // finite 1e12 is cut to 86400.
    EXPECT_EQ(W::IntervalFrom(std::numeric_limits<float>::quiet_NaN(), 300), 300);
    EXPECT_EQ(W::IntervalFrom(std::numeric_limits<float>::infinity(), 300), 300);
}

TEST_F(LuckyWheel, TheOlderWheelsHopSlowerEverySecondAndSlideOntoTheirStop) {
    auto* hop = CreateObject("Hop")->AddComponent<WheelOfFortuneMechanics>();
    auto* selector = &CreateObject("Selector")->GetTransform();
    hop->selectTrans = engine::Ref<engine::Transform>(selector);
    for (int i = 0; i < 3; ++i) {
        auto* slot = &CreateObject("Slot")->GetTransform();
        slot->SetPosition(glm::vec3(float(i), 0, 0));
        hop->slotsTrans.emplace_back(slot);
    }
    // Losing 50 percent a second, a speed of 8 drops to 8 / 2^13, just under 0.001, after 13
    // seconds. The 20 seconds stepped below leave a good margin.
    hop->percentOfLostValueEverySec = 50, hop->spinSpeed = 8, hop->timeWaitToNextSlot = 0.5f;
    auto* slide = CreateObject("Slide")->AddComponent<WheelOfFortuneMechanicsVerSlide>();
    StepFrames(1);
    hop->Spin();
    slide->Spin();
    StepSeconds(20);
    EXPECT_LT(hop->currentSpinSpeed, 1e-3f) << "halved every second, the selector all but stops";
    // Compared exactly: the selector jumps from slot to slot and must not rest between two of
    // them.
    EXPECT_EQ(selector->GetPosition(), hop->slotsTrans[size_t(hop->currentIndexSlot)]->GetPosition());
    EXPECT_FALSE(slide->isSpinning);
    // Exact equality again, so the slide has to finish by landing on b itself and not merely close
    // to it.
    EXPECT_EQ(slide->currentValue, slide->b);
}

}  // namespace
