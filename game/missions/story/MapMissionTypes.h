/*
 * Two plain enumerations with explicit values; zero means no kind in both.
 */
#pragma once

enum class KindOfTarget { Nothing = 0, Player = 1, Car = 2, NPC = 3, Bot = 4 };
enum class KindOfTask { NOTHING = 0, GO_TO_SOMEWHERE = 1, COLLECTION = 2, FLY_TO_THE_MOON = 3 };
