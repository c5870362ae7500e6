#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/cinema/ImpulseSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/BaseWeaponVisual.h"
#include "game/characters/BulletTracer.h"
#include "game/characters/HitResult.h"
#include "game/framework/audio/SoundManager.h"

class RifleGunMechanic;

// Guns: muzzle flash, shot and reload sounds (the local player's shot is heard close and
// unpositioned, others' from the gun), a pooled tracer per shot and an impact effect per hit.
class RifleGunVisual : public BaseWeaponVisual {
    GT_TYPE(RifleGunVisual, BaseWeaponVisual)
public:
    static constexpr float kTracerLength = 10;
    static constexpr float kImpactTime = 0.1f;
    static constexpr float kShotVolume = 0.6f;
    static constexpr float kLocalShotSpatialBlend = 0.5f;
    static constexpr float kLocalShotMaxDistance = 20;
    static constexpr float kRemoteShotMaxDistance = 50;
    static constexpr float kReloadSpatialBlend = 0.5f;
    static constexpr float kReloadMaxDistance = 2;

    engine::Ref<RifleGunMechanic> gunMechanic;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    // The weapon's local pose in the hand of a generic rig.
    engine::Ref<engine::Transform> genericProfile;
    // Template of the impact effect.
    engine::TemplateRef genericImpactHitfx;
    std::string reload_key;
    std::string shooting_key;
    engine::Ref<BulletTracer> targetTracer;
    // This visual's own impact effect, made from genericImpactHitfx when it starts.
    engine::Ref<engine::ParticleSystem> targetImpactHitFx;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<engine::ImpulseSource> impulseSource;

    bool IsGeneric() const override { return _isGeneric; }
    // When true the weapon takes the generic rig's hold pose.
    void SetIsGeneric(bool value) override;

    void OnAttack(glm::vec3 origin, glm::vec3 end, glm::vec3 hitPos);
    void OnHitResult(HitResult result);
    void OnRecharge();

    // Where a tracer of this shot line ends: a fixed length from the origin along the line.
    static glm::vec3 TracerEnd(const glm::vec3& origin, const glm::vec3& end);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FetchSoundManager();

    bool _isGeneric = false;
};
