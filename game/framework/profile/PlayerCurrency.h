#pragma once
#include <string>

#include "engine/core/Fields.h"

// One currency balance of the player profile.
struct PlayerCurrency {
    GT_RECORD(PlayerCurrency)
public:
    std::string Id;
    float Ammount = 0;

    // Balance += value, floored at 0.
    void UpdateCurrency(float value) { Ammount = Ammount + value < 0 ? 0 : Ammount + value; }
    bool operator==(const PlayerCurrency&) const = default;
};
