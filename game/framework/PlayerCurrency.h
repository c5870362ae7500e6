#pragma once
#include <string>

#include "engine/core/Fields.h"

// One currency balance of the player profile.
struct PlayerCurrency {
    GT_RECORD(PlayerCurrency)
public:
    std::string Id;
    float Ammount = 0;
};
