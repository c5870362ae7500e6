/*
 * Registers the two test components by name, with rate as TapeGame's template field.
 */
#include "tests/game/minigames/MinigameTestSupport.h"

GT_DEFINE_TYPE(gridtown::testing::TapeGame, "TapeGame") {
    t.Field("rate", &gridtown::testing::TapeGame::rate);
}
GT_DEFINE_TYPE(gridtown::testing::PayHost, "TestPayHost") {}
