/*
 * Registers a song's data fields and reports out-of-range values when the asset loads.
 */
#include "game/minigames/dance/DanceStageTrackData.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(DanceStageTrackData, "DanceStageTrackData") {
    t.Field("id", &DanceStageTrackData::id);
    t.Field("BPM", &DanceStageTrackData::BPM);
    t.Field("NumberBeatOnScreen", &DanceStageTrackData::NumberBeatOnScreen);
    t.Field("music", &DanceStageTrackData::music);
}

// It logs and changes nothing; IsPlayable tests the same limits, so change both together. With a
// BPM of 60, 60 notes pass and 61 are reported.
void DanceStageTrackData::OnLoaded() {
    if (BPM <= 0)
        GT_LOG_ERROR("DanceStageTrackData '" << Address() << "': BPM: " << BPM
                                             << " is not positive; the song is left out");
    else if (NumberBeatOnScreen < 1 || NumberBeatOnScreen > BPM)
        GT_LOG_ERROR("DanceStageTrackData '" << Address() << "': NumberBeatOnScreen: " << NumberBeatOnScreen
                                             << " is outside 1.." << BPM << "; the song is left out");
}
