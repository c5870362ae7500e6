#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"

// There is no value 0.
enum class SoundType : int { Normal = 1, Pedestrian = 2 };

// One library sound, named by its id.
class SoundItem : public engine::Asset {
    GT_TYPE(SoundItem, engine::Asset)
public:
    std::string Id;
    // Loaded from its content address ("audio/shot.wav"); null plays silence.
    std::shared_ptr<engine::AudioClip> AudioClip;
    bool Mute = false;
    bool Loop = false;
    SoundType soundType = SoundType::Normal;
};
