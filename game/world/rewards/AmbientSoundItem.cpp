/*
 * Plays one ambient spot through a pooled audio source, driven by a state that Update reads each
 * frame. In Stop it waits for the listener to come within maxDistance, then Play draws an id and
 * asks for a source; in Continue it re-measures on a timer and moves the volume toward
 * customVolume; in Pause it holds the source at zero volume. ReleaseAudio lets go of a released
 * source, after which Update can start a new clip. Init must come first, since Update does nothing
 * without a key, a listener and a playable spot.
 */
#include "game/world/rewards/AmbientSoundItem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"

GT_DEFINE_TYPE(AmbientSoundItem, "AmbientSoundItem") {
    t.Field("soundKey", &AmbientSoundItem::soundKey)
        .Field("state", &AmbientSoundItem::state)
        .Field("minVolume", &AmbientSoundItem::minVolume)
        .Field("masterVolumeAmbient", &AmbientSoundItem::masterVolumeAmbient)
        .Field("pointListener", &AmbientSoundItem::pointListener)
        .Field("timeCheck", &AmbientSoundItem::timeCheck);
}

void AmbientSoundItem::Init(std::shared_ptr<AmbientSoundKey> key, engine::Transform* listener) {
    pointListener = listener;
    soundKey = std::move(key);
    state = SoundState::Stop;
    currentTimeCheck = 0;
    playable_ = false;
    if (!soundKey) return;
    GetTransform().SetPosition(soundKey->position);
    if (soundKey->keys.empty() || !(soundKey->maxDistance > 0)) {
        GT_CLOG_WARNING("spot '" << soundKey->Address() << "' has "
                                 << (soundKey->keys.empty() ? "no sound ids" : "no range") << " and stays silent");
        return;
    }
    playable_ = true;
}

// With a range of 30, both volumes at 1 and d at 15, a minVolume of 0 gives 1 - 15/30 = 0.5, while
// 1 stretches the divisor to 60 and gives 0.75.
float AmbientSoundItem::TargetVolume(float d) const {
    if (!soundKey || !(soundKey->maxDistance > 0)) return 0;
    const float v = (1 - d / (soundKey->maxDistance * (1 + minVolume))) * soundKey->volume * masterVolumeAmbient;
    return std::clamp(v, 0.0f, 1.0f);
}

// Needs a listener; Update checks for one before calling.
float AmbientSoundItem::Distance() const {
    return glm::distance(GetTransform().GetPosition(), pointListener->GetPosition());
}

void AmbientSoundItem::MoveVolumeToward(float maxStep) {
    AudioPoolObj* pooled = audio.Get();
    engine::AudioSource* src = pooled ? pooled->AudioSource() : nullptr;
    if (!src) return;
    const float v = src->volume;
    // The min and max stop the step at the target: from 0.2 toward 0.3 with a step of 0.16 the
    // volume becomes 0.3, not 0.36.
    src->volume = v < customVolume ? std::min(v + maxStep, customVolume) : std::max(v - maxStep, customVolume);
}

void AmbientSoundItem::Update() {
    if (!soundKey || !pointListener || !playable_) return;
    const float dt = engine::Time::DeltaTime();
    switch (state) {
        case SoundState::Stop: {
            const float d = Distance();
            if (d < soundKey->maxDistance) {
                // Play comes first, so the fade below has a source to act on.
                Play();
                customVolume = TargetVolume(d);
                MoveVolumeToward(kStartFadePerSecond * dt);
            }
            break;
        }
        case SoundState::Continue: {
            // The timer stands at zero after Init or a release, so the first Continue frame
            // measures at once.
            currentTimeCheck -= dt;
            if (currentTimeCheck <= 0) {
                currentTimeCheck = timeCheck;
                const float d = Distance();
                if (d < soundKey->maxDistance) customVolume = TargetVolume(d);
                else Stop();
            }
            // Covers a source released just above as well as a Play that got none.
            if (!audio) {
                state = SoundState::Stop;
                break;
            }
            MoveVolumeToward(kFadePerSecond * dt);
            break;
        }
        case SoundState::Pause:
            if (AudioPoolObj* pooled = audio.Get())
                if (engine::AudioSource* src = pooled->AudioSource()) src->volume = 0;
            break;
    }
}

void AmbientSoundItem::Play() {
    if (state != SoundState::Stop || !soundKey || soundKey->keys.empty()) return;
    state = SoundState::Continue;
    // The index needs Range to leave out its upper bound: with 3 ids the draw must be 0 to 2.
    const int pick = engine::Random::Range(0, static_cast<int>(soundKey->keys.size()));
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    AudioPoolObj* source = nullptr;
    sounds->PlaySound(soundKey->keys[static_cast<size_t>(pick)], source,
                      std::clamp(soundKey->volume * masterVolumeAmbient, 0.0f, 1.0f), 0, soundKey->maxDistance,
                      &GetTransform(), 1);
    // A missing id gives no source: the next frame finds none and tries again from Stop.
    if (!source) return;
    audio = source;
    source->OnRelease.Add(this, &AmbientSoundItem::ReleaseAudio);
}

// Doesn't set the state itself; ReleaseAudio or Update's empty-source check moves a playing item
// to Stop.
void AmbientSoundItem::Stop() {
    if (state != SoundState::Continue && state != SoundState::Pause) return;
    if (AudioPoolObj* source = audio.Get()) {
        source->Release();
        currentTimeCheck = 0;
    }
}

void AmbientSoundItem::ReleaseAudio() {
    if (AudioPoolObj* source = audio.Get()) source->OnRelease.Remove(this, &AmbientSoundItem::ReleaseAudio);
    audio.Reset();
    currentTimeCheck = 0;
    // A paused item stays paused without its source; once resumed, Continue finds none and falls
    // back to Stop.
    state = state == SoundState::Pause ? SoundState::Pause : SoundState::Stop;
}

void AmbientSoundItem::OnDestroy() {
    if (AudioPoolObj* source = audio.Get()) {
        // Unsubscribed before the release, so that it can't call back into an item being
        // destroyed.
        source->OnRelease.Remove(this, &AmbientSoundItem::ReleaseAudio);
        audio.Reset();
        source->Release();
    }
}

// Paused items count too as long as they hold a source.
int AmbientSoundItem::CountPlaying(const engine::World& world) {
    int n = 0;
    for (AmbientSoundItem* item : world.FindObjectsOfType<AmbientSoundItem>())
        if (item->IsPlaying()) ++n;
    return n;
}
