/*
 * Plays the wired timeline once the component starts; the null check comes first because an unset
 * reference yields a null player.
 */
#include "game/tutorials/cutscenes/TimelineController.h"

#include "engine/core/Log.h"
#include "engine/timeline/TimelinePlayer.h"

GT_DEFINE_TYPE(TimelineController, "TimelineController") {
    t.Field("timelinePlayer", &TimelineController::timelinePlayer);
}

void TimelineController::Start() {
    engine::TimelinePlayer* player = timelinePlayer.Get();
    GT_CFAIL_IF(!player, "no timeline player");
    player->Play();
    GT_CLOG_ERROR("Play Director");
}
