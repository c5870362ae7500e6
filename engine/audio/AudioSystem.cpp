/*
 * Runs audio once per frame: it takes the listener's pose and velocity, then works out gain, pitch
 * and direction for each registered source and ticks its voices on the backend. A voice is bound
 * to the output at its first tick and afterwards only updated, while its cursor follows the device
 * or, without one, the unscaled clock. Sources and listeners register themselves and are held by
 * Ref, so dead ones are swept out before use. Clip voices can end by themselves, whereas a stream
 * runs until its source is stopped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem* InstallAudio(World& world) {
    // Calling this again returns the system already there, so each source can call it whenever it
    // is enabled.
    if (auto* s = world.GetSystem<AudioSystem>()) return s;
    return world.AddSystem(std::make_unique<AudioSystem>(world.Config().headless));
}

AudioSystem::AudioSystem(bool headless) {
    // Volume and pause are static and outlive a World, so a new system resets what the previous
    // one left.
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
    if (headless) {
        GT_LOG_INFO("audio: null output (headless)");
    } else {
        std::string error;
        backend_ = OpenOpenAl(error);
        if (!backend_) GT_LOG_WARNING("audio: no audio device (" << error << "); using the null output");
    }
    // The plain AudioBackend is the null output; it serves both the headless case and a device
    // that failed to open, so backend_ is never null afterwards.
    if (!backend_) backend_ = std::make_unique<AudioBackend>();
}

AudioSystem::~AudioSystem() {
    for (auto& r : sources_)
        if (AudioSource* s = r.Get()) {
            // Stop needs the backend, so it runs while system_ is still set. Clearing the pointer
            // then keeps a source that outlives the system from calling into it.
            s->Stop();
            s->system_ = nullptr;
        }
}

bool AudioSystem::IsNullOutput() const {
    return backend_->IsNull();
}

void AudioSystem::Register(AudioSource* s) {
    for (auto& r : sources_)
        if (r.Get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return !r || r.Get() == s; });
}

void AudioSystem::Register(AudioListener* l) {
    // Removing it first avoids a duplicate and puts the listener at the back, which is the place
    // that hears.
    Unregister(l);
    listeners_.emplace_back(l);
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        GT_LOG_WARNING("audio: more than one AudioListener is enabled; the last enabled one hears");
    }
}

void AudioSystem::Unregister(AudioListener* l) {
    std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return !r || r.Get() == l; });
}

namespace {

// Starts the voice on the output or updates it, then moves its clock. False once it ended.
bool TickVoice(AudioBackend& out, detail::AudioVoice& v, const VoiceParams& p, float dt, int64_t frame) {
    if (!v.bound) {
        v.handle = out.Start(v.clip, v.cursor, p);
        v.bound = true;
    } else if (v.handle) {
        out.Update(v.handle, p);
    }
    const double frames = v.clip ? v.clip->Samples() : 0;
    bool ended = frames <= 0;
    // In the frame where it was started the voice does not advance, since dt covers time before
    // the Play call.
    if (!ended && !p.paused && frame != v.startFrame) {
        // At 44100 Hz, a dt of 0.02 s and pitch 1.5 move the cursor by 1323 frames.
        v.cursor += static_cast<double>(dt) * v.clip->Frequency() * p.pitch;
        double device = 0;
        bool devicePlays = false;
        // A playing device is the truth and replaces the computed cursor. One that has stopped
        // ends a voice that does not loop, even if the computed clock is not there yet.
        if (v.handle && out.Query(v.handle, device, devicePlays)) {
            if (devicePlays)
                v.cursor = device;
            else if (!p.loop)
                ended = true;
        }
        // The same thousandth of a frame as in GetTimeSamples, so rounding does not hold the end
        // back by one update. A loop keeps the overshoot: 1010 in a clip of 1000 frames goes on at
        // about 10.
        if (v.cursor + 1e-3 >= frames) {
            if (p.loop)
                v.cursor = std::fmod(v.cursor + 1e-3, frames);
            else
                ended = true;
        }
    }
    if (ended) {
        if (v.handle) out.Stop(v.handle);
        v.handle = 0;
        v.bound = false;
        v.cursor = 0;
    }
    return !ended;
}

// A streamed voice: the device asks for frames to keep its queue full; the null output (or a
// voice without a handle) pulls as many as the clock advanced, so the stream still moves on.
bool TickStream(AudioBackend& out, detail::AudioVoice& v, VoiceParams p, float dt, int64_t frame,
                std::vector<int16_t>& scratch) {
    AudioStream& stream = *v.stream;
    const int channels = std::max(1, stream.Channels());
    // The parameters are passed by value, so this does not change the caller's copy.
    p.loop = false;
    if (!v.bound) {
        v.handle = out.StartStream(channels, stream.Frequency(), p);
        v.bound = true;
    } else if (v.handle) {
        out.Update(v.handle, p);
    }
    // Returning before any frames are pulled freezes the stream's own state for the length of the
    // pause.
    if (p.paused) return true;
    int want = v.handle ? out.StreamWanted(v.handle) : -1;
    if (want < 0) {
        if (frame == v.startFrame) return true;
        v.cursor += static_cast<double>(dt) * stream.Frequency() * p.pitch;
        // The cursor holds only the fraction of a frame left over. At 22050 Hz, pitch 1 and 60
        // updates a second, each update is worth 367.5 frames, so it pulls 367 and 368 in turn.
        want = static_cast<int>(v.cursor);
        v.cursor -= want;
    }
    if (want <= 0) return true;
    if (!v.handle) {
        // Nobody hears it: keep the stream's clock and state, skip making the samples.
        stream.Skip(want);
        return true;
    }
    scratch.resize(static_cast<size_t>(want) * channels);
    stream.Read(scratch.data(), want);
    out.Queue(v.handle, scratch.data(), want);
    return true;
}

}  // namespace

void AudioSystem::UpdateSource(AudioSource& s, float dt, int64_t frame) {
    const glm::vec3 pos = s.GetTransform().GetPosition();
    glm::vec3 velocity(0);
    // Needs a position from an earlier update and a nonzero dt; otherwise the source counts as
    // standing still.
    if (s.hasLastPosition_ && dt > 0) velocity = (pos - s.lastPosition_) / dt;
    s.lastPosition_ = pos;
    s.hasLastPosition_ = true;

    const glm::vec3 toSource = pos - listenerPosition_;
    const float dist = glm::length(toSource);
    const float blend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0;
    const float minD = std::max(0.0f, s.minDistance);
    const float maxD = std::max(minD, s.maxDistance);
    // Beyond maxDistance the logarithmic curve stays at its last value: with the defaults 1 and
    // 500, the gain never falls below 0.002.
    const float d = std::min(dist, maxD);
    float atten = 1;
    // Linear from 1 to 501 gives 0.5 at 251. If both distances are equal there is no ramp, and the
    // gain steps from 1 to 0.
    if (s.rolloffMode == AudioRolloffMode::Linear) {
        atten =
            maxD > minD ? std::clamp(1 - (d - minD) / (maxD - minD), 0.0f, 1.0f) : (d <= minD ? 1.0f : 0.0f);
    } else if (d > minD) {
        atten = minD / d;
    }
    // The blend fades from no attenuation to all of it: an attenuation of 0.25 at blend 0.5 gives
    // 0.625.
    const float spatialGain = 1 + (atten - 1) * blend;
    const float groupGain = s.output_ ? s.output_->ChainGain() : 1;
    const float groupPitch = s.output_ ? s.output_->ChainPitch() : 1;
    const float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0;
    s.gain_ = s.mute ? 0 : volume * groupGain * spatialGain * AudioListener::GetVolume();

    float doppler = 1;
    const float level = std::isfinite(s.dopplerLevel) ? std::clamp(s.dopplerLevel, 0.0f, 5.0f) : 0;
    if (blend > 0 && level > 0 && dist > 1e-4f) {
        const glm::vec3 u = toSource / dist;
        const float c = kSpeedOfSound;
        // The vector u points from listener to source, so a positive vl means the listener closes
        // in and a positive vs means the source recedes. The clamp to 0.9 c keeps the divisor
        // above zero. A source approaching at 34.3 gives 343 / 308.7, a pitch of about 1.11.
        const float vl = std::clamp(glm::dot(listenerVelocity_, u) * level, -0.9f * c, 0.9f * c);
        const float vs = std::clamp(glm::dot(velocity, u) * level, -0.9f * c, 0.9f * c);
        doppler = 1 + ((c + vl) / (c + vs) - 1) * blend;
    }
    const float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 1;
    s.effectivePitch_ = pitch * groupPitch * doppler;

    VoiceParams p;
    // Listener space with OpenAL's axes; 2D sounds sit dead ahead.
    const glm::vec3 rel =
        dist > 1e-4f ? glm::inverse(listenerRotation_) * (toSource / dist) : glm::vec3(0, 0, 1);
    const glm::vec3 ahead(0, 0, -1);
    // Only a direction is passed on, because the distance is already in the gain. Flipping z turns
    // the engine's forward +z into OpenAL's -z.
    p.position = ahead + (glm::vec3(rel.x, rel.y, -rel.z) - ahead) * blend;
    p.pitch = s.effectivePitch_;
    p.paused = s.paused_ || (AudioListener::IsPaused() && !s.ignoreListenerPause);

    if (s.playing_) {
        p.gain = s.gain_;
        p.loop = s.loop;
        if (s.main_.stream) {
            // The result is ignored because a stream voice always goes on; only Stop or a new Play
            // ends it.
            TickStream(*backend_, s.main_, p, dt, frame, streamScratch_);
        } else if (!TickVoice(*backend_, s.main_, p, dt, frame)) {
            s.playing_ = false;
        }
    }
    p.loop = false;
    // The index moves on only when the voice survives, since erasing pulls the next one into the
    // same slot.
    for (size_t i = 0; i < s.oneShots_.size();) {
        p.gain = s.gain_ * s.oneShots_[i].volumeScale;
        if (TickVoice(*backend_, s.oneShots_[i], p, dt, frame))
            ++i;
        else
            s.oneShots_.erase(s.oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!s.playing_ && s.oneShots_.empty()) {
        // The pause must not outlast the sounds it held: PlayOneShot does not clear the flag, so a
        // later one would stay silent.
        s.paused_ = false;
        if (s.destroyWhenDone_) World::Destroy(&s.GetGameObject());
    }
}

void AudioSystem::OnAfterLateUpdate() {
    const float dt = Time::UnscaledDeltaTime();
    const int64_t frame = Time::FrameCount();
    // Dead listeners go first, so that back() is one that can still hear.
    std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r; });
    if (AudioListener* l = listeners_.empty() ? nullptr : listeners_.back().Get()) {
        const glm::vec3 pos = l->GetTransform().GetPosition();
        listenerVelocity_ = hasLastListener_ && dt > 0 ? (pos - lastListenerPosition_) / dt : glm::vec3(0);
        lastListenerPosition_ = pos;
        hasLastListener_ = true;
        listenerPosition_ = pos;
        listenerRotation_ = l->GetTransform().GetRotation();
    } else {
        listenerPosition_ = glm::vec3(0);
        listenerRotation_ = glm::quat(1, 0, 0, 0);
        listenerVelocity_ = glm::vec3(0);
        hasLastListener_ = false;
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].Get()) UpdateSource(*s, dt, frame);
    backend_->EndFrame();
}

}  // namespace engine
