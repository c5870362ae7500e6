/*
 * Registers the save point's position as its one stored field.
 */
#include "game/framework/profile/SavePointPlayer.h"

GT_DEFINE_TYPE(SavePointPlayer, "SavePointPlayer") {
    t.Field("PointSpawn", &SavePointPlayer::PointSpawn);
}
