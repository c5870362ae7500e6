/*
 * Synthesises an engine note as 16-bit samples and plays it through an AudioSource as a stream.
 * EngineSoundSynth copies its public fields into the generator through Push, at the latest in
 * LateUpdate; the audio system runs after that and pulls frames with Read or Skip. The generator
 * never jumps to new revolutions or load but glides towards them sample by sample, adding
 * harmonics of the firing frequency and pulsed noise. Its state carries over between calls, so the
 * size of the blocks does not matter to the sound.
 */
#include "engine/audio/EngineSoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kHarmonics = 6;
// Amplitudes of the firing frequency's harmonics off load and under full load; the fundamental
// stays strongest in both so the note reads as the firing rate.
constexpr std::array<float, kHarmonics> kOffLoad{1.0f, 0.35f, 0.12f, 0.06f, 0.03f, 0.015f};
constexpr std::array<float, kHarmonics> kOnLoad{1.0f, 0.62f, 0.45f, 0.3f, 0.2f, 0.12f};
constexpr float kRumble = 0.1f;  // half order: the uneven firing of a real crank

// Glide times: revolutions follow in about 40 ms, load in about 80 ms.
constexpr float kRpmGlide = 0.04f;
constexpr float kLoadGlide = 0.08f;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// The seed must not be 0, because the shifts and XORs in NextNoise would then return 0 for ever.
// Taking rpm_ from the settings starts the note at their speed instead of gliding up from 0.
EngineSoundGenerator::EngineSoundGenerator(int frequency, uint32_t seed)
    : frequency_(frequency > 0 ? frequency : 22050), rpm_(settings_.rpm), rng_(seed ? seed : 1) {
    if (frequency <= 0)
        GT_LOG_WARNING("EngineSoundGenerator: bad frequency " << frequency << ", using 22050");
}

// Non-finite input is replaced here because a NaN would never leave the running rpm_ and load_
// values. A bad limit keeps the previous one; the other values fall back to 0.
void EngineSoundGenerator::SetSettings(const Settings& s) {
    settings_.rpmLimit = std::max(0.0f, Finite(s.rpmLimit, settings_.rpmLimit));
    settings_.rpm = std::max(0.0f, Finite(s.rpm, 0));
    settings_.throttle = std::clamp(Finite(s.throttle, 0), 0.0f, 1.0f);
    settings_.gasPedal = s.gasPedal;
    settings_.cylinders = std::clamp(s.cylinders, 1, 16);
    settings_.volume = std::clamp(Finite(s.volume, 0), 0.0f, 1.0f);
}

float EngineSoundGenerator::TargetRPM() const {
    return std::min(settings_.rpm, settings_.rpmLimit);
}

float EngineSoundGenerator::TargetLoad() const {
    return std::max(settings_.throttle, settings_.gasPedal ? 1.0f : 0.0f);
}

float EngineSoundGenerator::FiringFrequency(float rpm) const {
    // Each cylinder fires once in two revolutions: 3000 rpm is 50 turns a second, so four
    // cylinders fire at 100 Hz.
    return rpm / 60.0f * static_cast<float>(settings_.cylinders) * 0.5f;
}

float EngineSoundGenerator::NextNoise() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Scales the 32-bit state to the range -1 to 1.
    return static_cast<float>(rng_) / 2147483648.0f - 1.0f;
}

void EngineSoundGenerator::Read(int16_t* out, int frames) {
    Render<true>(out, frames);
}

void EngineSoundGenerator::Skip(int frames) {
    Render<false>(nullptr, frames);
}

// One loop for both: skipping moves the glides, the phase, the limiter and the noise exactly as
// rendering does, so a voice that starts sounding later carries on from the same state.
template <bool kSamples>
void EngineSoundGenerator::Render(int16_t* out, int frames) {
    const int channels = Channels();
    const float dt = 1.0f / static_cast<float>(frequency_);
    // Share of the remaining gap closed per sample, derived from the sample rate so that the glide
    // lasts equally long at any rate. At 22050 Hz it is about 0.0011, which closes 63% of the gap
    // in 40 ms.
    const float rpmStep = 1 - std::exp(-dt / kRpmGlide);
    const float loadStep = 1 - std::exp(-dt / kLoadGlide);
    const float nyquistGuard = 0.45f * static_cast<float>(frequency_);
    const float targetRpm = TargetRPM();
    // Tests the requested revolutions, not the gliding ones, so the cut begins as soon as the
    // request reaches the limit. A limit of 0 turns it off.
    const bool atLimit = settings_.rpmLimit > 0 && settings_.rpm >= settings_.rpmLimit;
    float norm = 0;
    // The sum of the full-load amplitudes, about 2.79 with the rumble, is the most the tone can
    // reach, so dividing by it keeps the tone within -1 to 1 at any load.
    for (int k = 0; k < kHarmonics; ++k) norm += kOnLoad[k];
    norm += kRumble;

    for (int i = 0; i < frames; ++i) {
        float loadTarget = TargetLoad();
        // The limiter cuts the fuel for 15 ms of every 60 ms while the request sits on the limit.
        if (atLimit && loadTarget > 0) {
            limiterClock_ += dt;
            // Subtracting the period instead of setting 0 keeps the remainder, so the rhythm does
            // not drift.
            if (limiterClock_ >= 0.06) limiterClock_ -= 0.06;
            if (limiterClock_ < 0.015) loadTarget *= 0.2f;
        }
        rpm_ += (targetRpm - rpm_) * rpmStep;
        load_ += (loadTarget - load_) * loadStep;

        const float f = FiringFrequency(rpm_);
        // Summing the phase keeps the wave continuous while the frequency changes; computing it
        // from the time would make clicks.
        phase_ += static_cast<double>(f) * dt;
        if (phase_ >= 1024) phase_ -= 1024;  // keeps precision; whole cycles change no harmonic
        // Combustion noise: low-passed, louder under load, pulsed with each firing.
        noiseState_ += (NextNoise() - noiseState_) * 0.35f;
        // All state that lasts from sample to sample has to change above this line, or Skip and
        // Read would drift apart.
        if constexpr (!kSamples) continue;
        const double angle = 2 * std::numbers::pi * phase_;

        float tone = kRumble * static_cast<float>(std::sin(angle * 0.5));
        for (int k = 0; k < kHarmonics; ++k) {
            // Harmonics close to half the sample rate would fold back as false tones. At 22050 Hz
            // the guard is 9922.5 Hz, and as they rise in order, the first one above it ends the
            // loop.
            if (f * (k + 1) > nyquistGuard) break;
            const float a = kOffLoad[k] + (kOnLoad[k] - kOffLoad[k]) * load_;
            tone += a * static_cast<float>(std::sin(angle * (k + 1)));
        }
        tone /= norm;

        // Runs from 0 to 1 and peaks once in each firing cycle.
        const float pulse = 0.5f + 0.5f * static_cast<float>(std::cos(angle));
        const float noise = noiseState_ * (0.04f + 0.16f * load_) * pulse;

        const float rpmShare = settings_.rpmLimit > 0 ? std::min(1.0f, rpm_ / settings_.rpmLimit) : 0;
        const float level = settings_.volume * (0.3f + 0.7f * load_) * (0.7f + 0.3f * rpmShare);
        // tanh rounds off loud peaks and stays within -1 to 1, so the scaled value fits into 16
        // bits.
        const float sample = std::tanh(1.2f * level * (tone + noise));
        const auto v = static_cast<int16_t>(std::lround(sample * 30000.0f));
        for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
    }
    rendered_ += frames;
}

GT_DEFINE_TYPE(EngineSoundSynth, "EngineSoundSynth") {
    t.Field("rpm", &EngineSoundSynth::rpm)
        .Field("rpmLimit", &EngineSoundSynth::rpmLimit)
        .Field("throttle", &EngineSoundSynth::throttle)
        .Field("gasPedal", &EngineSoundSynth::gasPedal)
        .Field("cylinders", &EngineSoundSynth::cylinders)
        .Field("volume", &EngineSoundSynth::volume);
}

float EngineSoundSynth::CurrentRPM() const {
    const float limit = std::max(0.0f, rpmLimit);
    // The request capped by the limit, not the gliding value that is heard at the moment.
    return std::clamp(std::isfinite(rpm) ? rpm : 0.0f, 0.0f, limit);
}

void EngineSoundSynth::Awake() {
    generator_ = std::make_shared<EngineSoundGenerator>(22050, static_cast<uint32_t>(GetInstanceId()));
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) {
        s = GetGameObject().AddComponent<AudioSource>();
        // These 3D settings are given only to a source created here; one already on the object
        // keeps its own.
        s->spatialBlend = 1;
        s->minDistance = 5;
        s->maxDistance = 40;
    }
    s->playOnAwake = true;
    // The source shares ownership of the generator, so the stream stays valid for as long as
    // either of them holds it.
    s->SetStream(generator_);
    source_ = s;
    Push();
}

void EngineSoundSynth::OnEnable() {
    Push();
    AudioSource* s = source_.Get();
    // Restarts the sound after OnDisable stopped it, and leaves a source alone that its own
    // OnEnable has already started.
    if (s && s->IsActiveAndEnabled() && !s->IsPlaying()) s->Play();
}

void EngineSoundSynth::OnDisable() {
    if (AudioSource* s = source_.Get()) s->Stop();
}

void EngineSoundSynth::LateUpdate() {
    Push();
}

void EngineSoundSynth::Push() {
    // There is no generator before Awake has run.
    if (!generator_) return;
    EngineSoundGenerator::Settings s;
    s.rpm = rpm;
    s.rpmLimit = rpmLimit;
    s.throttle = throttle;
    s.gasPedal = gasPedal;
    s.cylinders = cylinders;
    s.volume = volume;
    generator_->SetSettings(s);
}

}  // namespace engine
