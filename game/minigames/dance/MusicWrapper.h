#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace RhythmCore {

// The song's player: the conductor reads the playback position from it.
class MusicWrapper : public engine::Component {
    GT_TYPE(MusicWrapper, engine::Component)
public:
    engine::Ref<engine::AudioSource> audioSource;

    engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    int BPM() const { return bpm_; }
    const std::shared_ptr<engine::AudioClip>& audioClip() const { return clip_; }

    void AddSong(std::shared_ptr<engine::AudioClip> clip);
    void SetBPM(int bpm) { bpm_ = bpm; }
    virtual void Play();
    // Seconds into the song: the source's clock, or the game's where no audio runs.
    virtual float Time() const;
    virtual bool IsPlaying() const;

private:
    std::shared_ptr<engine::AudioClip> clip_;
    int bpm_ = 0;
    double startedAt_ = 0;
    bool started_ = false;
};

}  // namespace RhythmCore
