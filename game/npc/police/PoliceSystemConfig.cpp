/*
 * Registers the rating table, the crime table and their row records under fixed field names, and
 * turns a rating into the text that the frame trace shows.
 */
#include "game/npc/police/PoliceSystemConfig.h"

GT_DEFINE_TYPE(ProfileRating, "ProfileRating") {
    t.Field("Rating", &ProfileRating::Rating).Field("Point", &ProfileRating::Point);
}

GT_DEFINE_TYPE(CrimeActivity, "CrimeActivity") {
    t.Field("Type", &CrimeActivity::Type).Field("Point", &CrimeActivity::Point);
}

GT_DEFINE_TYPE(PoliceSystemConfig, "PoliceSystemConfig") {
    t.Field("RatingConfig", &PoliceSystemConfig::RatingConfig).Field("Activities", &PoliceSystemConfig::Activities);
}

const char* CrimeRatingName(CrimeRating rating) {
    switch (rating) {
        case CrimeRating::NONE: return "NONE";
        case CrimeRating::LOW: return "LOW";
        case CrimeRating::MEDIUM: return "MEDIUM";
        case CrimeRating::HIGH: return "HIGH";
        case CrimeRating::EXTREME: return "EXTREME";
        case CrimeRating::WANTED: return "WANTED";
    }
    // Reached only when the value equals none of the ratings above, such as a number cast to
    // CrimeRating; the caller still gets printable text instead of a null pointer.
    return "?";
}
