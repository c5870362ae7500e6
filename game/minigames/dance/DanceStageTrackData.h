#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "game/minigames/dance/AudioClipField.h"

// One song of the dance floor: its tempo, how many notes it has, and its music.
class DanceStageTrackData : public engine::Asset {
    GT_TYPE(DanceStageTrackData, engine::Asset)
public:
    int id = 0;
    int BPM = 120;
    int NumberBeatOnScreen = 8;
    std::shared_ptr<engine::AudioClip> music;

    // A song needs a positive tempo and 1..BPM notes (there are BPM note places).
    bool IsPlayable() const { return BPM > 0 && NumberBeatOnScreen >= 1 && NumberBeatOnScreen <= BPM; }
    void OnLoaded() override;
};
