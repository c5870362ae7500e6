#pragma once

// What a detection or an interaction looks for, and what a control-switch request carries.
// 0 means none.
enum class DetectionType : int {
    CHARACTER = 1,
    WEAPON = 2,
    VEHICLE = 3,
    POINT = 4,
    PROP_INTERACTIVE = 5,
    PROP_DESTRUCTIBLE = 6,
};
