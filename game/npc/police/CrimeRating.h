#pragma once

// The wanted rating; the HUD shows rating + 1 stars.
enum class CrimeRating : int { NONE = -1, LOW = 0, MEDIUM = 1, HIGH = 2, EXTREME = 3, WANTED = 4 };

// The kinds of crime that can carry points.
enum class CrimeActivityType : int {
    NONE = 0,
    DESTROY_VEHICLE = 1,
    CAR_THEFT = 2,
    KILL_CIVILLIAN = 3,
    KILL_POLICE_OFFICER = 4,
    ATTACK_POLICE = 5,
    TRAFFIC_HIT_CIVILIAN = 6,
    CRASH_PUBLIC_PROP = 7
};

const char* CrimeRatingName(CrimeRating rating);
