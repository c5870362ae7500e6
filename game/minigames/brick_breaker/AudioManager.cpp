/*
 * Plays the brick game's effects and music by name, passing the matching sound list and source to
 * ArcadeSounds. An unknown name is only logged at debug level, so callers need no check.
 */
#include "game/minigames/brick_breaker/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

// The registered name differs from the class name.
GT_DEFINE_TYPE(BrickBracker::AudioManager, "BrickBreakerAudioManager") {
    t.Field("musicSound", &BrickBracker::AudioManager::musicSound);
    t.Field("sfxSound", &BrickBracker::AudioManager::sfxSound);
    t.Field("musicSource", &BrickBracker::AudioManager::musicSource);
    t.Field("sfxSource", &BrickBracker::AudioManager::sfxSource);
}

namespace BrickBracker {
AudioManager* AudioManager::Instance() {
    return engine::SceneSingleton<AudioManager>::Instance();
}

void AudioManager::PlaySfx(const std::string& name) {
    if (!ArcadeSounds::PlayOneShot(sfxSound, sfxSource.Get(), name)) GT_CLOG_DEBUG("sound not found");
}

void AudioManager::PlayMusic(const std::string& name) {
    GT_CLOG_DEBUG((ArcadeSounds::PlayMusic(musicSound, musicSource.Get(), name) ? "sound found" : "sound not found"));
}

}  // namespace BrickBracker
