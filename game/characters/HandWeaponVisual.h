#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/cinema/ImpulseSource.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/BaseWeaponVisual.h"
#include "game/characters/HitResult.h"
#include "game/framework/audio/SoundManager.h"

class HandWeaponMechanic;

// Fists and hand weapons: a hit or miss sound per blow, and a camera shake when the local
// character lands or takes a blow of its own.
class HandWeaponVisual : public BaseWeaponVisual {
    GT_TYPE(HandWeaponVisual, BaseWeaponVisual)
public:
    static constexpr float kSoundMaxDistance = 2;
    static constexpr float kMissSpatialBlend = 0.5f;

    // Not used.
    engine::Ref<engine::ParticleSystem> hitFx;
    std::string soundKey;
    std::string soundKeyMiss;
    engine::Ref<HandWeaponMechanic> handWeaponMechanic;
    engine::Ref<engine::ImpulseSource> impulseSource;
    engine::Ref<SoundManager> soundManager;

    bool IsGeneric() const override { return isGeneric_; }
    void SetIsGeneric(bool value) override { isGeneric_ = value; }

    // A zero hit position is a miss.
    void OnAttack(glm::vec3 origin, glm::vec3 end, glm::vec3 hitPos);
    void OnHitResult(HitResult result);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool isGeneric_ = false;
};
