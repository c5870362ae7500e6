/*
 * Binds the wheel settings by name and checks that the strip's positions and time can drive its
 * motion.
 */
#include "game/world/rewards/LuckySpinConfig.h"

GT_DEFINE_TYPE(LuckySpinConfig, "LuckySpinConfig") {
    t.Field("idNotification", &LuckySpinConfig::idNotification)
        .Field("timeCountdown", &LuckySpinConfig::timeCountdown)
        .Field("timeToReachB", &LuckySpinConfig::timeToReachB)
        .Field("decelerationRate", &LuckySpinConfig::decelerationRate)
        .Field("slowFactor", &LuckySpinConfig::slowFactor)
        .Field("endLoop", &LuckySpinConfig::endLoop)
        .Field("startSpin", &LuckySpinConfig::startSpin)
        .Field("endSpin", &LuckySpinConfig::endSpin);
}

std::string LuckySpinConfig::CheckLoaded() const {
    // Each test is written as a negated comparison so that a NaN fails too. The strip's speed is a
    // division by timeToReachB.
    if (!(timeToReachB > 0)) return "timeToReachB: must be above 0";
    if (!(startSpin > endLoop + 1)) return "startSpin: must lie above endLoop + 1";
    // A spin moves down from startSpin; starting at or below endSpin would end it on its first
    // frame.
    if (!(startSpin > endSpin)) return "startSpin: must lie above endSpin";
    return {};
}
