#pragma once

// The kind of an input source. Only CHARACTER and CAR have a source.
enum class EntityInput : int { CHARACTER = 0, CAR = 1, BIKE = 2, TANK = 3, HELICOPTER = 4, MOTORBIKE = 5 };

// "CHARACTER", "CAR"...; "UNKNOWN" for a value outside the list.
const char* EntityInputName(EntityInput kind);
