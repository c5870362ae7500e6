#include "game/minigames/dance/MusicWrapper.h"

GT_DEFINE_TYPE(RhythmCore::MusicWrapper, "MusicWrapper") { t.Field("audioSource", &RhythmCore::MusicWrapper::audioSource); }

namespace RhythmCore {

void MusicWrapper::AddSong(std::shared_ptr<engine::AudioClip> clip) {
    clip_ = std::move(clip);
    if (engine::AudioSource* s = audioSource.Get()) s->SetClip(clip_);
}

void MusicWrapper::Play() {
    if (engine::AudioSource* s = audioSource.Get()) s->Play();
}

float MusicWrapper::Time() const {
    engine::AudioSource* s = audioSource.Get();
    return s ? s->GetTime() : 0;
}

bool MusicWrapper::IsPlaying() const {
    engine::AudioSource* s = audioSource.Get();
    return s && s->IsPlaying();
}

}  // namespace RhythmCore
