/*
 * Plays the song and tells how far it has got. With an audio system the source's own clock and
 * state answer; without one, the game time stored by Play stands in, so a song still advances and
 * ends in a silent world.
 */
#include "game/minigames/dance/MusicWrapper.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(RhythmCore::MusicWrapper, "MusicWrapper") {
    t.Field("audioSource", &RhythmCore::MusicWrapper::audioSource);
}

namespace RhythmCore {

void MusicWrapper::AddSong(std::shared_ptr<engine::AudioClip> clip) {
    clip_ = std::move(clip);
    if (engine::AudioSource* s = audioSource.Get()) s->SetClip(clip_);
}

namespace {

// Without the audio system (a world with no sound) a source's clock stands still.
bool AudioRuns() {
    engine::World* w = engine::World::Current();
    return w && w->GetSystem<engine::AudioSystem>();
}

}  // namespace

// The start time is stored even when audio runs, and playing again restarts the fallback clock
// from zero.
void MusicWrapper::Play() {
    startedAt_ = engine::Time::TimeAsDouble();
    started_ = true;
    if (engine::AudioSource* s = audioSource.Get()) s->Play();
}

float MusicWrapper::Time() const {
    engine::AudioSource* s = audioSource.Get();
    if (s && AudioRuns()) return s->GetTime();
    if (!started_) return 0;
    const double length = clip_ ? clip_->Length() : 0;
    // Held at the clip's length: 100 seconds into a 90-second clip gives 90. Without a clip the
    // length is 0, so the position stays at 0.
    return static_cast<float>(std::min(engine::Time::TimeAsDouble() - startedAt_, length));
}

bool MusicWrapper::IsPlaying() const {
    engine::AudioSource* s = audioSource.Get();
    if (AudioRuns()) return s && s->IsPlaying();
    return started_ && clip_ && engine::Time::TimeAsDouble() - startedAt_ < clip_->Length();
}

}  // namespace RhythmCore
