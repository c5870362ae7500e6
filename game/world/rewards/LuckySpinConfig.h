#pragma once
#include <string>

#include "engine/core/Asset.h"

// The lucky wheel screen's settings: the interval when no remote value is set, the badge id and
// the strip's motion.
class LuckySpinConfig : public engine::Asset {
    GT_TYPE(LuckySpinConfig, engine::Asset)
public:
    std::string idNotification;
    int timeCountdown = 300;
    float timeToReachB = 3;
    float decelerationRate = 1;
    float slowFactor = 1;
    float endLoop = -2000;
    float startSpin = 0;
    float endSpin = -1500;

    // The drift and the spin need startSpin above endLoop + 1 and above endSpin, and a positive
    // timeToReachB; anything else rejects the asset and the wheel is not offered.
    std::string CheckLoaded() const override;
};
