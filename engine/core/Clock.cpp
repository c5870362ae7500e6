/*
 * Converts between instants, calendar dates and ISO 8601 text, and supplies the current time.
 * Dates go through a day count: FromLocal uses DayNumber to build one and LocalDate uses DateOf to
 * undo it, while the stored ticks stay UTC and the offset is added just for reading. Clock::Now
 * asks the installed source, kept in one static that SetSource and StartAt replace, and falls back
 * to the system clock.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int64_t kTicksPerMinute = LocalDateTime::kTicksPerSecond * 60;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDay = 719162;

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil, shifted).
int64_t DayNumber(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so a leap day is the last day of its year and shifts no month
    // after it.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Re-bases the count, which starts at 0000-03-01, so that 0001-01-01 gives 0: there era is 0
    // and doe is 306, and 306 - 719468 + 719162 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kUnixEpochDay;
}

LocalDateTime::Date DateOf(int64_t dayNumber) {
    const int64_t z = dayNumber - kUnixEpochDay + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections keep a leap day in its own year: doe 1460 gives 1459 / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Plain division rounds towards zero; this rounds down, so FloorDiv(-1, kTicksPerDay), one tick
// before midnight of day 0, is -1 and not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

Clock::Source& CurrentSource() {
    static Clock::Source source;
    return source;
}

}  // namespace

int64_t LocalDateTime::LocalDayNumber() const { return FloorDiv(LocalTicks(), kTicksPerDay); }

LocalDateTime::Date LocalDateTime::LocalDate() const { return DateOf(LocalDayNumber()); }

int LocalDateTime::LocalDateKey() const {
    const Date d = LocalDate();
    return d.year * 10000 + d.month * 100 + d.day;
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
    return {utcTicks + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)), offsetMinutes};
}

std::string LocalDateTime::ToIso8601() const {
    const int64_t local = LocalTicks();
    const Date d = DateOf(FloorDiv(local, kTicksPerDay));
    const int64_t inDay = local - FloorDiv(local, kTicksPerDay) * kTicksPerDay;
    const int64_t secs = inDay / kTicksPerSecond;
    int64_t fraction = inDay % kTicksPerSecond;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                          static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    std::string out(buf, static_cast<size_t>(n));
    if (fraction > 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f(digits);
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += '.' + f;
    }
    // The sign is printed apart, since -90 / 60 and -90 % 60 would both be negative; an offset of
    // -90 becomes -01:30.
    const int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    out.append(buf, static_cast<size_t>(n));
    return out;
}

bool LocalDateTime::ParseIso8601(std::string_view s, LocalDateTime& out) {
    int y, mo, d, h, mi, se;
    // The length test stands before the single-character reads, so s[4] to s[16] are within the
    // text.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
        s[16] != ':' || !Digits(s, 17, 2, se))
        return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59) return false;
    // Day numbers run over the end of a month: 30 February 2026 comes back as 2 March, and 2 is
    // not 30.
    if (DateOf(DayNumber(y, mo, d)).day != d) return false;  // 31 April and the like
    size_t at = 19;
    int64_t fraction = 0;
    if (at < s.size() && s[at] == '.') {
        int count = 0;
        for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, ++count) {
            if (count >= 7) return false;
            fraction = fraction * 10 + (s[at] - '0');
        }
        if (count == 0) return false;
        // Pads to seven digits, so .5 becomes 5000000 ticks.
        for (; count < 7; ++count) fraction *= 10;
    }
    int offset = 0;
    if (at < s.size() && s[at] == 'Z') {
        ++at;
    } else {
        int oh, om;
        // The offset must end the text, which also keeps the reads at s[at] and s[at + 3] in
        // range.
        if (at + 6 != s.size() || (s[at] != '+' && s[at] != '-') || !Digits(s, at + 1, 2, oh) ||
            s[at + 3] != ':' || !Digits(s, at + 4, 2, om) || oh > 14 || om > 59)
            return false;
        offset = (oh * 60 + om) * (s[at] == '-' ? -1 : 1);
        at += 6;
    }
    if (at != s.size()) return false;
    // Seconds are added as whole ticks, so none of their digits go through a double: 07.5 adds
    // 70000000 + 5000000.
    out = FromLocal(y, mo, d, h, mi, 0, offset);
    out.utcTicks += int64_t(se) * kTicksPerSecond + fraction;
    return true;
}

LocalDateTime LocalDateTime::FromLocal(int year, int month, int day, int hour, int minute, double second,
                                       int offsetMinutes) {
    const int64_t local = DayNumber(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kTicksPerDay +
                          (int64_t(hour) * 60 + minute) * kTicksPerMinute +
                          static_cast<int64_t>(std::llround(second * kTicksPerSecond));
    // Local time minus the offset is UTC: 00:30 at offset 60 is 23:30 of the day before.
    return {local - int64_t(offsetMinutes) * kTicksPerMinute, offsetMinutes};
}

int64_t CalendarDaysBetween(const LocalDateTime& a, const LocalDateTime& b) {
    // Each date is read in its own offset, and the time of day does not count: 23:59 to 00:01 the
    // next day is 1.
    return b.LocalDayNumber() - a.LocalDayNumber();
}

LocalDateTime Clock::SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t us = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // One microsecond is ten ticks; tm_gmtoff is in seconds east of UTC and includes summer time
    // in force at that instant.
    return {kUnixEpochDay * LocalDateTime::kTicksPerDay + us * 10, static_cast<int>(local.tm_gmtoff / 60)};
}

LocalDateTime Clock::Now() {
    const Source& source = CurrentSource();
    return source ? source() : SystemNow();
}

void Clock::SetSource(Source source) { CurrentSource() = std::move(source); }

void Clock::StartAt(LocalDateTime start) {
    // Real time since start-up restarts with each world; the clock only ever moves on.
    auto state = std::make_shared<std::pair<LocalDateTime, double>>(start, Time::RealtimeSinceStartup());
    SetSource([state] {
        const double real = Time::RealtimeSinceStartup();
        // When real time falls from 12.0 to 0.5, the clock stands still for that call and 0.5
        // becomes the new base; a call at 1.5 then adds 1 second.
        if (real > state->second) state->first = state->first.AddSeconds(real - state->second);
        state->second = real;
        return state->first;
    });
}

}  // namespace engine
