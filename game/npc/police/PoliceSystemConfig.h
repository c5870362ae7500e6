#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "game/npc/police/CrimeRating.h"

// One row of the rating table: the rating and its upper threshold.
struct ProfileRating {
    GT_RECORD(ProfileRating)
public:
    CrimeRating Rating = CrimeRating::NONE;
    int Point = 0;
};

// One row of the crime table.
struct CrimeActivity {
    GT_RECORD(CrimeActivity)
public:
    CrimeActivityType Type = CrimeActivityType::NONE;
    int Point = 0;
};

// Maps crime points to ratings and crimes to points.
class PoliceSystemConfig : public engine::Asset {
    GT_TYPE(PoliceSystemConfig, engine::Asset)
public:
    std::vector<ProfileRating> RatingConfig;
    std::vector<CrimeActivity> Activities;

    // The last row's threshold; 0 for an empty table (the manager refuses one).
    int MaxCrimePoint() const { return RatingConfig.empty() ? 0 : RatingConfig.back().Point; }
};
