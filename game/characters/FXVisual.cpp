#include "game/characters/FXVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

GT_DEFINE_TYPE(VisualObject, "VisualObject") {}

GT_DEFINE_TYPE(FXVisual, "FXVisual") {
    t.Field("particle", &FXVisual::particle)
        .Field("_spartialBlend", &FXVisual::_spartialBlend)
        .Field("maxDistance", &FXVisual::maxDistance)
        .Field("soundKey", &FXVisual::soundKey);
}

void FXVisual::FetchSoundManager() {
    if (!soundManager) soundManager = SoundManager::Instance();
}

void FXVisual::Initialize() {
    particle = GetComponent<engine::ParticleSystem>();
    FetchSoundManager();
}

void FXVisual::Play(const glm::vec3& position, float) {
    GetTransform().SetPosition(position);
    if (engine::ParticleSystem* p = particle.Get()) p->Play();
    PlayKeyedSound(_spartialBlend, maxDistance);
}

void FXVisual::PlayKeyedSound(float spatialBlend, float distance) {
    FetchSoundManager();
    SoundManager* sounds = soundManager.Get();
    if (soundKey.empty() || !sounds) return;
    AudioPoolObj* audio = nullptr;
    sounds->PlaySound(soundKey, audio, 1, spatialBlend, distance, &GetTransform(), 1);
    _audio = audio;
    // A source that gives itself back (its sound ended) may serve someone else next: forget it,
    // so that Stop never cuts another holder's sound.
    if (audio)
        audio->OnRelease.Add(this, [this, audio] {
            if (_audio.Get() == audio) _audio.Reset();
        });
}

void FXVisual::ReleaseAudio() {
    AudioPoolObj* audio = _audio.Get();
    _audio.Reset();
    if (audio) audio->Release();
}

void FXVisual::Stop() {
    if (engine::ParticleSystem* p = particle.Get()) p->Stop();
    FetchSoundManager();
    ReleaseAudio();
}

bool FXVisual::IsActive() const {
    return GetGameObject().ActiveInHierarchy();
}

void FXVisual::OnDisable() {
    // A looping sound never ends by itself: one left behind by an effect that switched off would
    // play on and keep its pooled source for good.
    if (AudioPoolObj* audio = _audio.Get(); audio && audio->AudioSource() && audio->AudioSource()->loop)
        ReleaseAudio();
}
