/*
 * Drives a DailyRewardCounter through hand-made local times and checks which days of a seven-day
 * track open, can be claimed and survive storage. Init must come before the first RecordTime, and
 * RecordTime is what opens days; ClaimReward then takes them one at a time. The later tests pass
 * the counter through SaveToJSON and TryLoadFromJSON, with the clock source replaced so that
 * loading happens in another time zone. The last one feeds in damaged records and expects a
 * refusal with a reason, or a fresh track.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/world/rewards/DailyRewardCounter.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::LocalDateTime;

// The year is fixed and the offset defaults to +01:00, so At(3, 5, 10, 0) is 09:00 UTC on 5 March.
// Tests about zones pass or convert the offset themselves.
LocalDateTime At(int month, int day, int hour, int minute, int offsetMinutes = 60) {
    return LocalDateTime::FromLocal(2026, month, day, hour, minute, 0, offsetMinutes);
}

// The counter writes zero-based day indices to the front of the buffer and returns how many it
// wrote. Copying just the first n matters because the unused entries are zero and would read as
// day 0.
std::vector<int> Claimable(const DailyRewardCounter& c) {
    std::array<int, 7> buf{};
    const int n = c.FetchAnyClaimableRewards(buf);
    return {buf.begin(), buf.begin() + n};
}

class DailyRewardCounterTest : public gridtown::testing::WorldFixture {};

TEST_F(DailyRewardCounterTest, VisitsUnlockOneDayPerCalendarDayUpToTheLast) {
    struct Visit {
        LocalDateTime at;
        int unlocked;
        // One bit for each open day, lowest bit first: with five days unlocked and nothing claimed
        // the mask is 1+2+4+8+16 = 31, and all seven give 127.
        int claimableMask;
        const char* what;
    };
    // Each table runs on one track, visit after visit.
    const std::vector<std::vector<Visit>> tracks = {
        {{At(3, 5, 10, 0), 1, 1, "first start"},
         {At(3, 5, 23, 50), 1, 1, "the same day again"},
         {At(3, 6, 0, 10), 2, 3, "00:10 the next day"},
         {At(3, 9, 8, 0), 5, 31, "two skipped days"},
         {At(3, 20, 8, 0), 7, 127, "past day 7"},
         {At(3, 25, 8, 0), 7, 127, "later days change nothing but the time"}},
        {{At(3, 5, 10, 0), 1, 1, "first start"}, {At(3, 4, 10, 0), 1, 1, "clock set back a day"}},
    };
    for (const auto& track : tracks) {
        DailyRewardCounter c;
        c.Init(7);
        for (const Visit& v : track) {
            // Copied before the call, because RecordTime may overwrite the field it is compared
            // with below.
            const LocalDateTime before = c.data.lastRecordTime;
            c.RecordTime(v.at);
            EXPECT_EQ(c.data.unlockedDay, v.unlocked) << v.what;
            EXPECT_EQ(c.data.claimableMask, v.claimableMask) << v.what;
            EXPECT_TRUE(c.data.hasInited);
            // The stored time moves only to a later calendar date, or on the first record, when
            // utcTicks is still 0. So 23:50 on the same day keeps 10:00, and a clock set back a
            // day gives a negative difference and keeps the later date.
            const bool movedOn = engine::CalendarDaysBetween(before, v.at) > 0 || before.utcTicks == 0;
            EXPECT_EQ(c.data.lastRecordTime, movedOn ? v.at : before) << v.what;
        }
    }
}

TEST_F(DailyRewardCounterTest, ClaimsTakeUnlockedDaysOnceAndStatusesFollow) {
    DailyRewardCounter c;
    c.Init(7);
    c.RecordTime(At(3, 5, 10, 0));
    EXPECT_EQ(Claimable(c), std::vector<int>({0}));
    EXPECT_TRUE(c.ClaimReward(0));
    EXPECT_FALSE(c.ClaimReward(0)) << "claimed already";
    EXPECT_FALSE(c.ClaimReward(1)) << "locked";
    EXPECT_FALSE(c.ClaimReward(-1));
    EXPECT_FALSE(c.ClaimReward(7));
    // From the 5th to the 8th is three dates on, so four days are open. Day 0 is already claimed,
    // which leaves 1, 2 and 3.
    c.RecordTime(At(3, 8, 10, 0));
    EXPECT_EQ(Claimable(c), std::vector<int>({1, 2, 3}));
    std::array<int, 7> status{};
    c.GetAllRewardsStatus(status);
    // 1 is claimed, 0 is open but unclaimed, and -1 is still locked.
    EXPECT_EQ(status, (std::array<int, 7>{1, 0, 0, 0, -1, -1, -1}));
    EXPECT_FALSE(c.HasAllRewardClaimed());
}

TEST_F(DailyRewardCounterTest, TheStoredFormIsByteExactAndReadsBackInTheDevicesZone) {
    DailyRewardCounter c;
    c.Init(7);
    c.RecordTime(LocalDateTime::FromLocal(2026, 3, 5, 21, 14, 7.5, 60));
    const std::string json = c.SaveToJSON();
    EXPECT_EQ(json,
              "{\"hasInited\":true,\"lastRecordTime\":\"2026-03-05T21:14:07.5+01:00\",\"claimableMask\":1,"
              "\"claimedMask\":0,\"maxBit\":127,\"unlockedDay\":1,\"maxDayRecord\":7}");
    // Read back on a device at -05:00: the same instant, shown in that zone.
    engine::Clock::SetSource([] { return LocalDateTime::FromLocal(2026, 3, 5, 16, 0, 0, -300); });
    DailyRewardCounter back;
    ASSERT_TRUE(back.TryLoadFromJSON(json));
    EXPECT_EQ(back.data.lastRecordTime.ToIso8601(), "2026-03-05T15:14:07.5-05:00");
    // 21:14:07.5 at +01:00 is 20:14:07.5 UTC, which is 15:14:07.5 at -05:00. The text changes with
    // the zone but the ticks must not, or a reload would shift the recorded moment.
    EXPECT_EQ(back.data.lastRecordTime.utcTicks, c.data.lastRecordTime.utcTicks);
    EXPECT_EQ(back.data.claimableMask, 1);
    EXPECT_EQ(back.data.maxDayRecord, 7);
}

TEST_F(DailyRewardCounterTest, AZoneChangeAcrossTheDateLineComparesDatesInTheNewZone) {
    DailyRewardCounter c;
    c.Init(7);
    c.RecordTime(At(3, 5, 23, 30));  // 12:30 on the 6th at +14:00
    const std::string json = c.SaveToJSON();
    // Ten minutes on, this reads 12:40 on the 6th at +14:00. Comparing it with the 5th as written
    // in the saved text would open a day too early, so the saved time has to be moved to the new
    // zone first.
    const LocalDateTime tenMinutesLater = At(3, 5, 23, 40).InOffset(14 * 60);
    engine::Clock::SetSource([tenMinutesLater] { return tenMinutesLater; });
    DailyRewardCounter east;
    ASSERT_TRUE(east.TryLoadFromJSON(json));
    east.RecordTime(tenMinutesLater);
    EXPECT_EQ(east.data.unlockedDay, 1) << "the same date once both are read at +14:00";
    east.RecordTime(LocalDateTime::FromLocal(2026, 3, 7, 9, 0, 0, 14 * 60));
    EXPECT_EQ(east.data.unlockedDay, 2);
}

TEST_F(DailyRewardCounterTest, RecordsThatBreakTheTrackRulesAreUnreadable) {
    const std::string good =
        "{\"hasInited\":true,\"lastRecordTime\":\"2026-03-05T10:00:00+01:00\",\"claimableMask\":3,"
        "\"claimedMask\":1,\"maxBit\":127,\"unlockedDay\":2,\"maxDayRecord\":7}";
    DailyRewardCounter c;
    ASSERT_TRUE(c.TryLoadFromJSON(good));
    // Swaps one fragment of the good record, so each bad record has a single flaw. The fragment
    // must occur in the record: a failed find gives npos, and replace then throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The numbers sit just outside a seven-day track: 131 is 128 + 3 and sets an eighth bit, 255
    // has eight bits where 127 has seven, and day 8 lies past the last.
    for (const std::string& bad :
         {std::string("not json"), with("\"maxDayRecord\":7", "\"maxDayRecord\":9"),
          with("\"maxDayRecord\":7", "\"maxDayRecord\":0"), with("\"claimableMask\":3", "\"claimableMask\":131"),
          with("\"claimedMask\":1", "\"claimedMask\":-1"), with("\"maxBit\":127", "\"maxBit\":255"),
          with("\"unlockedDay\":2", "\"unlockedDay\":8"), with("2026-03-05T10:00:00+01:00", "yesterday"),
          with("\"hasInited\":true,", "")}) {
        DailyRewardCounter d;
        std::string why;
        EXPECT_FALSE(d.TryLoadFromJSON(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
        // Unlike TryLoadFromJSON, this call reports nothing and leaves a usable, unstarted
        // seven-day track behind.
        d.LoadFromJSON(bad);
        EXPECT_FALSE(d.data.hasInited) << "the fallback track";
        EXPECT_EQ(d.data.maxBit, 127);
        EXPECT_EQ(d.data.maxDayRecord, 7);
    }
}

}  // namespace
