#include "game/minigames/brick_breaker/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(BrickBracker::Sound, "BrickBreakerSound") {
    t.Field("name", &BrickBracker::Sound::name);
    t.Field("clip", &BrickBracker::Sound::clip);
}

GT_DEFINE_TYPE(BrickBracker::AudioManager, "BrickBreakerAudioManager") {
    t.Field("musicSound", &BrickBracker::AudioManager::musicSound);
    t.Field("sfxSound", &BrickBracker::AudioManager::sfxSound);
    t.Field("musicSource", &BrickBracker::AudioManager::musicSource);
    t.Field("sfxSource", &BrickBracker::AudioManager::sfxSource);
}

namespace BrickBracker {
namespace {

const Sound* Find(const std::vector<Sound>& sounds, const std::string& name) {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

AudioManager* AudioManager::Instance() {
    return engine::SceneSingleton<AudioManager>::Instance();
}

void AudioManager::PlaySfx(const std::string& name) {
    const Sound* s = Find(sfxSound, name);
    if (!s) {
        GT_CLOG_DEBUG("sound not found");
        return;
    }
    if (engine::AudioSource* source = sfxSource.Get()) source->PlayOneShot(s->clip);
}

void AudioManager::PlayMusic(const std::string& name) {
    const Sound* s = Find(musicSound, name);
    GT_CLOG_DEBUG((s ? "sound found" : "sound not found"));
    if (!s) return;
    if (engine::AudioSource* source = musicSource.Get()) {
        source->SetClip(s->clip);
        source->Play();
    }
}

}  // namespace BrickBracker
