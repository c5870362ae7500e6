/*
 * Declares the sound player of the dance game, with its clips and sources set as fields. Single
 * effects go through a fixed source, while count-in and completion sounds use copies made from a
 * model source.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/minigames/dance/AudioClipField.h"

// The dance game's hit, miss, count-in and completion sounds.
class SoundEffectController : public engine::Component {
    GT_TYPE(SoundEffectController, engine::Component)
public:
    engine::Ref<engine::AudioSource> effectAudioSource;
    std::shared_ptr<engine::AudioClip> effectHitClip;
    std::shared_ptr<engine::AudioClip> effectMissClip;
    // The model that CopyOfModel duplicates; it is not played itself.
    engine::Ref<engine::AudioSource> effectAudio;
    engine::Ref<engine::Transform> root;
    std::vector<std::shared_ptr<engine::AudioClip>> effectCompleteClip;
    std::vector<std::shared_ptr<engine::AudioClip>> effectStartClip;
    // Empty until the first SetEffectSoundStart call, then kept for later counts.
    engine::Ref<engine::AudioSource> effectCountingAudio;
    // Built from effectStartClip in Start, so later changes to that list do not reach it.
    std::map<int, std::shared_ptr<engine::AudioClip>> dicEffectCounting;

    void SetEffectSoundStart(int value);
    // A routine, so it has to go through StartRoutine, as SetEffectSoundComplete does.
    engine::Routine PlayEffectSound(std::shared_ptr<engine::AudioClip> clip);
    void SetEffect(bool isHit);
    void SetEffectSoundComplete();
    void PlayOnEffectSource(const std::shared_ptr<engine::AudioClip>& clip);

protected:
    void Start() override;

private:
    engine::AudioSource* CopyOfModel();
};
