#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/characters/VisualObject.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/audio/SoundManager.h"

// engine/render's types stay out of this header: they clash with engine/physics's.
namespace engine {
class ParticleSystem;
}

// A pooled particle effect with an optional positional library sound.
class FXVisual : public VisualObject {
    GT_TYPE(FXVisual, VisualObject)
public:
    engine::Ref<engine::ParticleSystem> particle;
    float _spartialBlend = 1;
    float maxDistance = 20;
    std::string soundKey;
    engine::Ref<SoundManager> soundManager;

    void Initialize() override;
    // size is not used.
    void Play(const glm::vec3& position, float size) override;
    void Stop() override;
    bool IsActive() const override;

    // The pooled source of the sound last played; null once it was given back.
    AudioPoolObj* Audio() const { return _audio.Get(); }

protected:
    void OnDisable() override;
    void FetchSoundManager();
    void ReleaseAudio();
    // Plays soundKey at this object and keeps its source until the sound gives it back.
    void PlayKeyedSound(float spatialBlend, float distance);

private:
    engine::Ref<AudioPoolObj> _audio;
};
