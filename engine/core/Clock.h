#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// An instant and the UTC offset it is read in: a local date-time that knows its zone.
struct LocalDateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;  // 100 ns, seven fraction digits
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

    // 100 ns ticks since 0001-01-01T00:00:00Z; 0 with offset 0 is the zero date.
    int64_t utcTicks = 0;
    int offsetMinutes = 0;

    struct Date {
        int year = 1, month = 1, day = 1;
        bool operator==(const Date&) const = default;
    };

    int64_t LocalTicks() const { return utcTicks + int64_t(offsetMinutes) * 60 * kTicksPerSecond; }
    // Whole days since 0001-01-01 of the local calendar date.
    int64_t LocalDayNumber() const;
    Date LocalDate() const;
    // yyyymmdd of the local date, e.g. 20260305.
    int LocalDateKey() const;
    // The same instant read in another zone.
    LocalDateTime InOffset(int minutes) const { return {utcTicks, minutes}; }
    LocalDateTime AddSeconds(double seconds) const;

    // 2026-03-05T21:14:07.5+01:00: the fraction has up to seven digits, no trailing zeros.
    std::string ToIso8601() const;
    // Accepts that form (and 'Z' for +00:00); false on anything else.
    static bool ParseIso8601(std::string_view text, LocalDateTime& out);
    // From a local calendar date and time of day in the given zone.
    static LocalDateTime FromLocal(int year, int month, int day, int hour, int minute, double second,
                                   int offsetMinutes);

    bool operator==(const LocalDateTime&) const = default;
};

// Whole calendar days between the local dates of a and b (b later gives a positive count).
int64_t CalendarDaysBetween(const LocalDateTime& a, const LocalDateTime& b);

// The game's one wall clock: the system's local time with its offset (TZ honoured), or a source
// a test or --clock installed.
class Clock {
public:
    using Source = std::function<LocalDateTime()>;
    static LocalDateTime Now();
    // Null restores the system clock.
    static void SetSource(Source source);
    // Starts at `start` and runs on with unscaled frame time, so headless runs repeat exactly.
    static void StartAt(LocalDateTime start);
    static LocalDateTime SystemNow();
};

}  // namespace engine
