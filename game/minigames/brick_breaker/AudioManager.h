/*
 * Declares the brick game's sound player, which keeps effects and music apart: each has its own
 * list of named sounds and its own source, so a name is searched only in the list of its kind.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/minigames/host/ArcadeSound.h"

namespace BrickBracker {

using Sound = ArcadeSound;

class AudioManager : public engine::Component {
    GT_TYPE(AudioManager, engine::Component)
public:
    // The game's own; null once its scene is gone.
    static AudioManager* Instance();

    std::vector<Sound> musicSound;
    std::vector<Sound> sfxSound;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;

    void PlaySfx(const std::string& name);
    void PlayMusic(const std::string& name);
};

}  // namespace BrickBracker
