/*
 * Turns numbers into HUD text; both clock forms go through WholeSeconds, which drops fractions and
 * maps unusable input to zero.
 */
#include "game/missions/story/modules/ModuleTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ModuleTexts {

float NonNegative(float value) { return std::isfinite(value) && value > 0 ? value : 0.0f; }

namespace {
long long WholeSeconds(float seconds) {
    const double s = NonNegative(seconds);
    // Far beyond any mission clock; keeps the cast defined.
    return s > 1e15 ? 0 : static_cast<long long>(s);
}
}  // namespace

std::string Clock(float seconds) {
    const long long s = WholeSeconds(seconds);
    char out[32];
    // 90061 seconds: 90061 / 3600 is 25, and 25 % 24 is 1; 1501 % 60 is 1; 90061 % 60 is 1, giving
    // 01:01:01.
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
    return out;
}

std::string MinutesSeconds(float seconds) {
    const long long s = WholeSeconds(seconds);
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld", s / 60, s % 60);
    return out;
}

std::string General(float value) {
    // Catches negative zero too, which to_chars would write as -0.
    if (value == 0) return "0";
    char out[32];
    const auto [end, ec] = std::to_chars(out, out + sizeof out, value);
    return ec == std::errc() ? std::string(out, end) : std::string("0");
}

}  // namespace ModuleTexts
