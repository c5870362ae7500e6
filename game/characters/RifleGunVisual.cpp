/*
 * Turns the events of the RifleGunMechanic on the same object into what is seen and heard: muzzle
 * flash, sounds, camera shake, tracer and impact. Start subscribes and creates the gun's single
 * impact effect, and OnDestroy undoes both. Tracers come from a shared pool instead, one requested
 * per attack. The mechanic's camera ray lookup is defined here too.
 */
#include "game/characters/RifleGunVisual.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/characters/FXVisualManager.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(RifleGunVisual, "RifleGunVisual") {
    t.Field("muzzleFlash", &RifleGunVisual::muzzleFlash)
        .Field("genericProfile", &RifleGunVisual::genericProfile)
        .Field("genericImpactHitfx", &RifleGunVisual::genericImpactHitfx)
        .Field("reload_key", &RifleGunVisual::reload_key)
        .Field("shooting_key", &RifleGunVisual::shooting_key);
}

// On false the origin is left unwritten and must not be read; RayStart then falls back to the
// muzzle.
bool RifleGunMechanic::CameraRayOrigin(glm::vec3& origin) {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras || !cameras->mainCam()) return false;
    origin = cameras->ForwardRay().origin;
    return true;
}

// Only the direction depends on the end point. The length is fixed, so a tracer can reach past a
// near hit or stop short of a far one, and it shrinks to a point when both positions coincide.
glm::vec3 RifleGunVisual::TracerEnd(const glm::vec3& origin, const glm::vec3& end) {
    return origin + kTracerLength * NormalizeOrZero(end - origin);
}

void RifleGunVisual::SetIsGeneric(bool value) {
    _isGeneric = value;
    // Turning the flag off does not bring back the earlier local pose.
    if (!value) return;
    if (engine::Transform* pose = genericProfile.Get()) {
        GetTransform().SetLocalPosition(pose->GetLocalPosition());
        GetTransform().SetLocalRotation(pose->GetLocalRotation());
    }
}

void RifleGunVisual::FetchSoundManager() {
    // Looked up again on each call until one is found, so the sound manager may appear later than
    // the gun.
    if (!soundManager) soundManager = SoundManager::Instance();
}

void RifleGunVisual::Start() {
    BaseWeaponVisual::Start();
    gunMechanic = GetComponent<RifleGunMechanic>();
    if (RifleGunMechanic* mechanic = gunMechanic.Get()) {
        mechanic->AttackEvent.Add(this, &RifleGunVisual::OnAttack);
        mechanic->HitResultEvent.Add(this, &RifleGunVisual::OnHitResult);
        mechanic->RechargeEvent.Add(this, &RifleGunVisual::OnRecharge);
    }
    impulseSource = GetComponent<engine::ImpulseSource>();
    // An empty address is accepted without a log entry: the effect reference stays null and
    // OnHitResult then returns early.
    if (genericImpactHitfx.Empty()) return;
    engine::GameObject* impact = engine::Instantiate(genericImpactHitfx, nullptr, false);
    if (!impact) {
        GT_LOG_ERROR("RifleGunVisual on '" << GetGameObject().GetName() << "': cannot instantiate '"
                                           << genericImpactHitfx.address << "', hits show no impact");
        return;
    }
    targetImpactHitFx = impact->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!targetImpactHitFx) {
        GT_LOG_ERROR("RifleGunVisual: '" << genericImpactHitfx.address << "' holds no particle system");
        // OnDestroy reaches the instance only through its particle system, so one without it has
        // to be destroyed here or it would stay in the scene.
        engine::World::Destroy(impact);
    }
}

void RifleGunVisual::OnDestroy() {
    if (RifleGunMechanic* mechanic = gunMechanic.Get()) {
        mechanic->AttackEvent.Remove(this, &RifleGunVisual::OnAttack);
        mechanic->HitResultEvent.Remove(this, &RifleGunVisual::OnHitResult);
        mechanic->RechargeEvent.Remove(this, &RifleGunVisual::OnRecharge);
    }
    // The impact effect lives at the scene root: without this every weapon change that draws a
    // gun would leave one behind.
    if (engine::ParticleSystem* impact = targetImpactHitFx.Get())
        engine::World::Destroy(&impact->GetGameObject());
}

void RifleGunVisual::OnRecharge() {
    FetchSoundManager();
    if (SoundManager* sounds = soundManager.Get())
        sounds->PlaySound(reload_key, 1, kReloadSpatialBlend, kReloadMaxDistance, nullptr, 1);
}

void RifleGunVisual::OnAttack(glm::vec3 origin, glm::vec3 end, glm::vec3) {
    FetchSoundManager();
    if (engine::ParticleSystem* flash = muzzleFlash.Get()) flash->Play();

    SoundManager* sounds = soundManager.Get();
    EntityManager* registry = EntityManager::Instance();
    const RifleGunMechanic* mechanic = gunMechanic.Get();
    // The local player's shot shakes the camera and its sound is given no transform; a shot by
    // anyone else is played with this gun's transform and a spatial blend of 1.
    if (registry && mechanic && registry->IsEntityLocal(mechanic->Owner)) {
        if (engine::ImpulseSource* shake = impulseSource.Get()) shake->GenerateImpulse();
        if (sounds)
            sounds->PlaySound(shooting_key, kShotVolume, kLocalShotSpatialBlend, kLocalShotMaxDistance,
                              nullptr, 1);
    } else if (sounds) {
        sounds->PlaySound(shooting_key, kShotVolume, 1, kRemoteShotMaxDistance, &GetTransform(), 1);
    }

    FXVisualManager* pool = FXVisualManager::Instance();
    FXVisual* instance = nullptr;
    // When the pool has nothing to give, the shot goes without a tracer; flash and sound have
    // already been started.
    if (!pool || !pool->GetAvailableInstance(BulletTracer::kEffectId, instance)) return;
    BulletTracer* tracer = dynamic_cast<BulletTracer*>(instance);
    if (!tracer) {
        GT_LOG_ERROR("RifleGunVisual: the \"" << BulletTracer::kEffectId
                                              << "\" effect is not a BulletTracer");
        return;
    }
    targetTracer = tracer;
    tracer->GetGameObject().SetActive(true);
    // The tracer starts at this position, while its end is worked out from the muzzle position
    // that came with the event.
    const glm::vec3 start = AttackOriginPosition();
    tracer->GetTransform().SetPosition(start);
    tracer->AddPoint(start, TracerEnd(origin, end));
    tracer->Play(glm::vec3(0), 1);
}

void RifleGunVisual::OnHitResult(HitResult result) {
    // The mechanic raises a CONCRETE result for every hit, also right after a FLESH one, so
    // reacting to this type alone gives one impact per hit.
    if (result.HitType != HitType::CONCRETE) return;
    engine::ParticleSystem* impact = targetImpactHitFx.Get();
    if (!impact) return;
    engine::GameObject& object = impact->GetGameObject();
    // Needed before Play, as the timer of an earlier hit leaves the object inactive.
    object.SetActive(true);
    object.GetTransform().SetPosition(result.hitPos);
    impact->Play();
    // Each hit keeps its own switch-off, as the effect is shared by every hit of this gun.
    engine::Ref<engine::GameObject> target(&object);
    // The captured reference is resolved only when the timer fires, because the effect may have
    // been destroyed by then.
    Invoke("SwitchOffImpact", kImpactTime, [target] {
        if (engine::GameObject* go = target.Get()) go->SetActive(false);
    });
}
