/*
 * Plays the dance game's short sounds through three routes. Hits and misses share one source, so a
 * new one replaces the last; the count-in keeps a single copy of the model source and reuses it;
 * completion clips each get a copy of their own, so they can sound together.
 */
#include "game/minigames/dance/SoundEffectController.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(SoundEffectController, "SoundEffectController") {
    t.Field("effectAudioSource", &SoundEffectController::effectAudioSource);
    t.Field("effectHitClip", &SoundEffectController::effectHitClip);
    t.Field("effectMissClip", &SoundEffectController::effectMissClip);
    t.Field("effectAudio", &SoundEffectController::effectAudio);
    t.Field("root", &SoundEffectController::root);
    t.Field("effectCompleteClip", &SoundEffectController::effectCompleteClip);
    t.Field("effectStartClip", &SoundEffectController::effectStartClip);
}

// Keys are list positions, so a count value of 2 plays the third clip. Until this has run the map
// is empty and the count-in is silent.
void SoundEffectController::Start() {
    for (size_t i = 0; i < effectStartClip.size(); ++i)
        dicEffectCounting.emplace(static_cast<int>(i), effectStartClip[i]);
}

// Gives null when there is no model or the copy has no audio source; callers have to test for it.
engine::AudioSource* SoundEffectController::CopyOfModel() {
    engine::AudioSource* model = effectAudio.Get();
    if (!model) return nullptr;
    engine::GameObject* copy = engine::Instantiate(model->GetGameObject(), root.Get());
    return copy ? copy->GetComponent<engine::AudioSource>() : nullptr;
}

// The earlier count is stopped before the lookup, so a value without a clip leaves silence.
void SoundEffectController::SetEffectSoundStart(int value) {
    if (!effectCountingAudio) {
        effectCountingAudio = CopyOfModel();
    } else if (effectCountingAudio->IsPlaying()) {
        effectCountingAudio->Stop();
    }
    auto it = dicEffectCounting.find(value);
    engine::AudioSource* source = effectCountingAudio.Get();
    if (it == dicEffectCounting.end() || !source) return;
    source->SetClip(it->second);
    source->Play();
}

// The clip is taken by value so that the routine holds its own share of it and does not depend on
// the caller's variable.
engine::Routine SoundEffectController::PlayEffectSound(std::shared_ptr<engine::AudioClip> clip) {
    engine::Ref<engine::AudioSource> source(CopyOfModel());
    if (!source) co_return;
    source->SetClip(std::move(clip));
    source->Play();
    // Testing the reference first ends the wait if the copy is destroyed while it plays.
    auto playing = [source] { return source && source->IsPlaying(); };
    co_await engine::WaitWhile(playing);
}

void SoundEffectController::PlayOnEffectSource(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = effectAudioSource.Get();
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

void SoundEffectController::SetEffect(bool isHit) {
    PlayOnEffectSource(isHit ? effectHitClip : effectMissClip);
}

void SoundEffectController::SetEffectSoundComplete() {
    for (const auto& clip : effectCompleteClip) StartRoutine(PlayEffectSound(clip));
}
