/*
 * Keeps the playback state of one source: its clip or stream, its one-shots, the pause flag and
 * the position. Play and PlayOneShot only record voices; AudioSystem, a friend, starts them on the
 * backend in its update, moves their cursors and drops those that ended. Stop and a seek during
 * playback reach the backend at once. The system_ pointer is set in OnEnable and cleared in
 * OnDestroy or by the system's destructor, so it is tested before each use.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// The field table reads through this friend.
struct AudioSourceFields {
    static bool ReadClip(AudioSource& s, const Value& v, ReadContext& ctx) {
        std::string address;
        if (!FieldCodec<std::string>::Read(v, address, ctx)) return false;
        // A missing file logs once and leaves the source silent.
        s.SetClip(address.empty() ? nullptr : AudioClip::Load(address));
        // Kept even when loading gave no clip, so WriteClip can still write the address that was
        // read.
        s.clipAddress_ = address;
        return true;
    }
    static Value WriteClip(const AudioSource& s) {
        return Value(s.clip_ ? s.clip_->Address() : s.clipAddress_);
    }
    static bool ReadOutput(AudioSource& s, const Value& v, ReadContext& ctx) {
        std::shared_ptr<AudioMixer> mixer;
        // The local mixer is let go here; the group stays alive through output_, and its parents
        // through the group's own pointers.
        return ReadMixerGroupReference(v, s.outputAddress_, mixer, s.output_, ctx);
    }
    static Value WriteOutput(const AudioSource& s) { return Value(s.outputAddress_); }
};

GT_DEFINE_TYPE(AudioSource, "AudioSource") {
    t.Custom("clip", &AudioSourceFields::ReadClip,
             [](const AudioSource& s, WriteContext&) { return AudioSourceFields::WriteClip(s); });
    t.Custom("outputAudioMixerGroup", &AudioSourceFields::ReadOutput,
             [](const AudioSource& s, WriteContext&) { return AudioSourceFields::WriteOutput(s); });
    t.Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

namespace {
// Ends the voice on the output and marks it unbound, so the next tick would start it afresh.
// Without a system there is no output to tell, and the handle is just forgotten.
void Unbind(AudioSystem* system, detail::AudioVoice& v) {
    if (system && v.bound && v.handle) system->Backend().Stop(v.handle);
    v.bound = false;
    v.handle = 0;
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Stops before the swap, so no voice of the old clip goes on sounding. The seek position is
    // dropped as well, since it was clamped to the old clip's length.
    Stop();
    clip_ = std::move(clip);
    pendingSeek_ = -1;
    main_.cursor = 0;
}

void AudioSource::SetStream(std::shared_ptr<AudioStream> stream) {
    Stop();
    stream_ = std::move(stream);
}

void AudioSource::Play() {
    if (!clip_ && !stream_) return;
    // Only a source that has awoken and is now disabled is refused; before that, the request is
    // recorded and waits for the audio update.
    if (HasAwoken() && !IsActiveAndEnabled()) {
        GT_LOG_WARNING("AudioSource on " << GetGameObject().GetName() << ": cannot play while disabled");
        return;
    }
    // Releases the old main voice so that the update binds a new one at the new cursor. One-shots
    // are left alone and keep sounding.
    Unbind(system_, main_);
    main_.clip = stream_ ? nullptr : clip_;
    main_.stream = stream_;
    // A position set while stopped serves for one Play only; the next one starts from 0 again.
    main_.cursor = pendingSeek_ >= 0 ? pendingSeek_ : 0;
    main_.startFrame = Time::FrameCount();
    pendingSeek_ = -1;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    Unbind(system_, main_);
    for (auto& v : oneShots_) Unbind(system_, v);
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    main_.cursor = 0;
}

void AudioSource::Pause() {
    // With nothing playing the flag stays false, so a later one-shot does not start out paused.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (HasAwoken() && !IsActiveAndEnabled()) {
        GT_LOG_WARNING("AudioSource on " << GetGameObject().GetName() << ": cannot play while disabled");
        return;
    }
    detail::AudioVoice v;
    v.clip = std::move(clip);
    v.volumeScale = std::max(0.0f, volumeScale);
    v.startFrame = Time::FrameCount();
    oneShots_.push_back(std::move(v));
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume) {
    World* w = World::Current();
    if (!clip || !w) return;
    GameObject* go = w->CreateObject("One shot audio");
    go->GetTransform().SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->spatialBlend = 1;
    s->volume = volume;
    // Makes the update destroy the whole object once neither the clip nor a one-shot is left.
    s->destroyWhenDone_ = true;
    s->SetClip(std::move(clip));
    s->Play();
}

bool AudioSource::IsPlaying() const {
    return (playing_ || !oneShots_.empty()) && !paused_;
}

float AudioSource::GetTime() const {
    if (!clip_) return 0;
    return static_cast<float>(GetTimeSamples()) / clip_->Frequency();
}

int AudioSource::GetTimeSamples() const {
    // While stopped, main_.cursor is 0, so a waiting seek is reported instead and a getter returns
    // what was just set.
    const double c = !playing_ && pendingSeek_ >= 0 ? pendingSeek_ : main_.cursor;
    // A thousandth of a frame absorbs the float sums of frame times.
    return static_cast<int>(c + 1e-3);
}

void AudioSource::SetTime(float seconds) {
    if (clip_) Seek(static_cast<double>(seconds) * clip_->Frequency());
}

void AudioSource::SetTimeSamples(int frames) {
    Seek(frames);
}

void AudioSource::Seek(double frame) {
    if (!clip_) return;
    // The last valid frame: in a clip of 1000 frames, a seek to 1500 lands on 999.
    const double last = std::max(0, clip_->Samples() - 1);
    frame = std::clamp(frame, 0.0, last);
    if (playing_) {
        main_.cursor = frame;
        // The device must move too, because the next tick copies its position back over the
        // cursor.
        if (system_ && main_.bound && main_.handle) system_->Backend().Seek(main_.handle, frame);
    } else {
        pendingSeek_ = frame;
    }
}

void AudioSource::OnEnable() {
    if (World* w = World::Current()) {
        system_ = InstallAudio(*w);
        system_->Register(this);
    }
    // A move made while disabled must not count as velocity, or the first update would bend the
    // pitch with a false doppler shift.
    hasLastPosition_ = false;
    if (playOnAwake && (clip_ || stream_)) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->Unregister(this);
}

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

}  // namespace engine
