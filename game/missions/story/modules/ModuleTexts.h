#pragma once
#include <string>

// Text forms shared by the mission modules' HUDs and result tables.
namespace ModuleTexts {
// "hh:mm:ss" of whole seconds; days are dropped, and a negative or non-number value shows 00:00:00.
std::string Clock(float seconds);
// "mm:ss" of whole seconds, minutes not capped at 59; negative or non-number shows 00:00.
std::string MinutesSeconds(float seconds);
// The shortest form that reads back the same value: 4 shows as 4, 2.5 as 2.5.
std::string General(float value);
// Negative and non-number values become 0.
float NonNegative(float value);
}  // namespace ModuleTexts
