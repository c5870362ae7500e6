/*
 * Runs one pooled audio source through its cycle: it is configured and given a target, DPlay
 * starts it, Update keeps it on the target, and Release strips it once the sound has ended.
 * InitializedSound and SetObjectToFollow belong before DPlay. The isRelease flag decides whether
 * Release still has work to do.
 */
#include "game/framework/audio/AudioPoolObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

GT_DEFINE_TYPE(AudioPoolObj, "AudioPoolObj") {
    t.Field("audioSource", &AudioPoolObj::audioSource);
}

void AudioPoolObj::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // The manager starts each sound itself; switching the object on must not replay the last clip.
    if (engine::AudioSource* src = AudioSource()) src->playOnAwake = false;
}

void AudioPoolObj::InitializedSound(const SoundItem& soundItem) {
    engine::AudioSource* src = AudioSource();
    if (!src) return;
    src->SetClip(soundItem.AudioClip);
    src->mute = soundItem.Mute;
    src->loop = soundItem.Loop;
    src->minDistance = kMinDistance;
}

void AudioPoolObj::SetObjectToFollow(engine::Transform* follow) {
    _objectToFollow = follow;
    FolowObject();
}

void AudioPoolObj::FolowObject() {
    if (engine::Transform* target = _objectToFollow.Get()) GetTransform().SetPosition(target->GetPosition());
}

void AudioPoolObj::DPlay() {
    GetGameObject().SetActive(true);
    if (engine::AudioSource* src = AudioSource()) src->Play();
    isRelease = false;
}

void AudioPoolObj::Release() {
    engine::AudioSource* src = AudioSource();
    if (isRelease || !src) return;
    ItemPoolObj::Release();
    src->volume = 0;
    // Raised before the clip and target are dropped, so subscribers can still read them. Clearing
    // it straight after keeps the next sound from calling the old subscribers.
    OnRelease.Raise();
    OnRelease.Clear();
    src->Stop();
    src->SetOutputAudioMixerGroup(nullptr);
    src->SetClip(nullptr);
    _objectToFollow.Reset();
}

engine::Routine AudioPoolObj::IRelease(float delay) {
    co_await engine::WaitForSeconds(delay);
    GetGameObject().SetActive(false);
}

void AudioPoolObj::Update() {
    engine::AudioSource* src = AudioSource();
    if (!src) return;
    // A paused source does not count as playing, so the early return keeps a pause from being
    // taken for the end of the sound.
    if (engine::Time::TimeScale() == 0) {
        if (src->IsPlaying()) src->Pause();
        return;
    }
    if (!src->IsPlaying()) src->UnPause();
    FolowObject();
    if (!src->IsPlaying()) Release();
}
