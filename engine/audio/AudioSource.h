#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

namespace detail {
// One sound playing: the source's clip or a one-shot.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioStream> stream;  // set instead of clip for a streamed voice
    double cursor = 0;                    // sample frames
    float volumeScale = 1;
    uint32_t handle = 0;  // the output's, 0 when it has none
    bool bound = false;
    int64_t startFrame = -1;
};
}  // namespace detail

// Plays clips at its object's position. Playback advances in real (unscaled) time, through the
// device or, headless, through the null output, which keeps the same clock.
class AudioSource : public Component {
    GT_TYPE(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    bool mute = false;
    bool playOnAwake = true;  // plays each time it is enabled
    bool loop = false;
    float volume = 1;         // 0..1
    float pitch = 1;          // 0..3; also the rate time advances at
    float spatialBlend = 0;   // 0: 2D, 1: fully 3D
    float dopplerLevel = 1;   // 0..5
    float minDistance = 1;    // full volume inside
    float maxDistance = 500;  // attenuation stops here
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    bool ignoreListenerPause = false;

    const std::shared_ptr<AudioClip>& GetClip() const { return clip_; }
    // Stops what plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioMixerGroup>& GetOutputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    // A stream plays in place of the clip (looping and seeking do not apply). Stops what plays.
    void SetStream(std::shared_ptr<AudioStream> stream);
    const std::shared_ptr<AudioStream>& GetStream() const { return stream_; }

    // From the start, or from a time set while stopped. Nothing without a clip or stream.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Overlapping plays of any clip; Stop ends them too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // A temporary object at the point that plays the clip once and goes.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume = 1);

    // The clip or a one-shot plays (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Position in the clip, seconds and sample frames. Setting clamps into the clip.
    float GetTime() const;
    void SetTime(float seconds);
    int GetTimeSamples() const;
    void SetTimeSamples(int frames);

    // What the last audio update computed: mixer, distance, mute and listener volume applied;
    // pitch with mixer and doppler.
    float EffectiveGain() const { return gain_; }
    float EffectivePitch() const { return effectivePitch_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    friend struct AudioSourceFields;
    void Seek(double frame);

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioStream> stream_;
    std::shared_ptr<AudioMixerGroup> output_;
    std::string clipAddress_;    // kept for saving when the file failed to load
    std::string outputAddress_;  // "audio/Mixer.json#Music"
    detail::AudioVoice main_;
    std::vector<detail::AudioVoice> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    double pendingSeek_ = -1;
    glm::vec3 lastPosition_{0};
    bool hasLastPosition_ = false;
    float gain_ = 0;
    float effectivePitch_ = 1;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
