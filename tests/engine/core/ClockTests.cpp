/*
 * Checks local times against fixed dates: text written and read back, day counts that follow the
 * calendar, and a clock pinned to a chosen moment. The first two tests work on plain values. The
 * last one changes frame time and the clock source, which the whole process shares, so the order
 * of its calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

namespace {

using engine::LocalDateTime;

TEST(Clock, Iso8601WritesTheLocalTimeWithItsOffsetAndReadsItBack) {
    struct Case {
        LocalDateTime time;
        const char* text;
    };
    const Case cases[] = {
        {LocalDateTime::FromLocal(2026, 3, 5, 21, 14, 7.5, 60), "2026-03-05T21:14:07.5+01:00"},
        {LocalDateTime::FromLocal(2026, 12, 31, 23, 59, 59.1234567, -330), "2026-12-31T23:59:59.1234567-05:30"},
        {LocalDateTime::FromLocal(2024, 2, 29, 0, 0, 0, 0), "2024-02-29T00:00:00+00:00"},
        {LocalDateTime{}, "0001-01-01T00:00:00+00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.time.ToIso8601(), c.text);
        LocalDateTime back;
        ASSERT_TRUE(LocalDateTime::ParseIso8601(c.text, back)) << c.text;
        EXPECT_EQ(back, c.time) << c.text;
    }
    LocalDateTime z;
    ASSERT_TRUE(LocalDateTime::ParseIso8601("2026-03-05T20:14:07Z", z));
    EXPECT_EQ(z.InOffset(60).ToIso8601(), "2026-03-05T21:14:07+01:00");
    // Each string breaks one rule: no text, no time part, a day February lacks, hour 24, eight
    // fraction digits, an offset without a colon, a trailing character.
    for (const char* bad : {"", "2026-03-05", "2026-02-30T10:00:00+00:00", "2026-03-05T24:00:00+00:00",
                            "2026-03-05T10:00:00.12345678+00:00", "2026-03-05T10:00:00+0100", "2026-03-05T10:00:00+01:00x"})
        EXPECT_FALSE(LocalDateTime::ParseIso8601(bad, z)) << bad;
}

TEST(Clock, CalendarDaysCountLocalDatesNotHours) {
    const LocalDateTime late = LocalDateTime::FromLocal(2026, 3, 5, 23, 50, 0, 60);
    EXPECT_EQ(engine::CalendarDaysBetween(late, late.AddSeconds(20 * 60)), 1) << "00:10 is the next day";
    // 23:50 less 23 hours is 00:50 on the same date, so almost a full day counts as zero.
    EXPECT_EQ(engine::CalendarDaysBetween(late, late.AddSeconds(-23 * 3600)), 0);
    EXPECT_EQ(engine::CalendarDaysBetween(late, LocalDateTime::FromLocal(2026, 3, 1, 9, 0, 0, 60)), -4);
    // The same instant read across the date line lands on another date.
    EXPECT_EQ(late.InOffset(-600).LocalDateKey(), 20260305);
    // 23:50 at +01:00 is 22:50 UTC, which reads 12:50 on 6 March at +14:00.
    EXPECT_EQ(late.InOffset(14 * 60).LocalDateKey(), 20260306);
    EXPECT_EQ(LocalDateTime::FromLocal(2028, 12, 31, 12, 0, 0, 0).LocalDateKey(), 20281231);
}

TEST(Clock, StartAtRunsOnWithFrameTimeAndNeverBackwards) {
    engine::Time::Reset();
    const LocalDateTime start = LocalDateTime::FromLocal(2026, 3, 5, 23, 59, 0, 60);
    engine::Clock::StartAt(start);
    EXPECT_EQ(engine::Clock::Now(), start);
    engine::Time::Mutable().realtime += 90;
    EXPECT_EQ(engine::Clock::Now().ToIso8601(), "2026-03-06T00:00:30+01:00");
    engine::Time::Reset();  // a new world: real time starts again, the clock does not go back
    EXPECT_EQ(engine::Clock::Now().ToIso8601(), "2026-03-06T00:00:30+01:00");
    // Drops the pinned time, which would otherwise stay in force for tests that run later in this
    // process.
    engine::Clock::SetSource(nullptr);
    EXPECT_GT(engine::Clock::Now().LocalDateKey(), 20200101) << "the system clock";
}

}  // namespace
