#pragma once

// Stored as numbers in the mission assets: keep the values.
enum class TypeMission { Vehicle = 0, Player = 1 };
enum class MissionEndType { FAILED = 0, COMPLETED = 1, NOT_COMPLETED = 2 };
enum class ParamType { LESS_THAN = 0, EQUAL = 1, GREATER_THAN = 2 };
enum class TypeActive { COMING_FROM_A_TO_B = 0, DO_SOMETHING = 1 };
