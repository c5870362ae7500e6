/*
 * Keeps one volume and one pause flag for the whole process, not per listener, and registers
 * listeners with the current world's audio system while enabled.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {
float g_volume = 1;
bool g_paused = false;
}  // namespace

GT_DEFINE_TYPE(AudioListener, "AudioListener") {}

void AudioListener::SetVolume(float volume) {
    // NaN and infinity give full volume, as clamp would let NaN through.
    g_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1;
}
float AudioListener::GetVolume() {
    return g_volume;
}
void AudioListener::SetPause(bool paused) {
    g_paused = paused;
}
bool AudioListener::IsPaused() {
    return g_paused;
}

void AudioListener::OnEnable() {
    if (World* w = World::Current()) InstallAudio(*w)->Register(this);
}

// Does nothing when the world or its audio system is absent.
void AudioListener::OnDisable() {
    if (World* w = World::Current())
        if (auto* s = w->GetSystem<AudioSystem>()) s->Unregister(this);
}

}  // namespace engine
