#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioStream.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

// The engine note of a four-stroke engine: the firing frequency (revolutions / 60 × cylinders / 2)
// and a few of its harmonics, with a lean timbre off load crossfaded into a rich one under load,
// plus combustion noise pulsed at the firing rate. Revolutions and load glide per sample, so
// blocks join without clicks however often the inputs change.
class EngineSoundGenerator : public AudioStream {
public:
    struct Settings {
        float rpm = 800;        // requested revolutions per minute
        float rpmLimit = 7000;  // revolution limit; requests above it are capped
        float throttle = 0;     // 0..1
        bool gasPedal = false;  // a pressed pedal loads the engine fully
        int cylinders = 4;
        float volume = 1;  // 0..1
    };

    explicit EngineSoundGenerator(int frequency = 22050, uint32_t seed = 1);

    int Frequency() const override { return frequency_; }
    void Read(int16_t* out, int frames) override;
    void Skip(int frames) override;

    // Sanitised (negatives, NaN and a limit below zero fall back to safe values).
    void SetSettings(const Settings& s);
    const Settings& GetSettings() const { return settings_; }
    // The revolutions the note aims at: the request capped at the limit.
    float TargetRPM() const;
    float TargetLoad() const;
    // The glided values the last rendered frame used.
    float CurrentRPM() const { return rpm_; }
    float CurrentLoad() const { return load_; }
    // Firing frequency in Hz at the given revolutions.
    float FiringFrequency(float rpm) const;
    int64_t FramesRendered() const { return rendered_; }

private:
    float NextNoise();
    template <bool kSamples>
    void Render(int16_t* out, int frames);

    int frequency_;
    Settings settings_;
    float rpm_;
    float load_ = 0;
    double phase_ = 0;  // in firing cycles
    double limiterClock_ = 0;
    float noiseState_ = 0;
    uint32_t rng_;
    int64_t rendered_ = 0;
};

// Puts an EngineSoundGenerator on the object's AudioSource (added when missing, fully spatial)
// and hands it the fields each frame before the audio update. Plays while enabled.
class EngineSoundSynth : public Component {
    GT_TYPE(EngineSoundSynth, Component)
public:
    float rpm = 800;
    float rpmLimit = 7000;
    float throttle = 0;
    bool gasPedal = false;
    int cylinders = 4;
    float volume = 1;

    // The revolutions that sound: `rpm` capped at `rpmLimit`.
    float CurrentRPM() const;
    AudioSource* Source() const { return source_.Get(); }
    const std::shared_ptr<EngineSoundGenerator>& Generator() const { return generator_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Push();

    std::shared_ptr<EngineSoundGenerator> generator_;
    Ref<AudioSource> source_;
};

}  // namespace engine
