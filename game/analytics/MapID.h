#pragma once

// The places a teleport door leads to, numbered as the doors' landmark ids.
enum class MapID : int { HIDEOUT = 0, NIGHT_CLUB = 1, GYM_CENTER = 2, JOB_CENTER = 3, BARBER_SHOP = 4 };
