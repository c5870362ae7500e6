/*
 * Presents the blows of the hand mechanic on the same object. Start subscribes to its two events
 * and OnDestroy unsubscribes. AttackEvent picks the hit or miss sound, while HitResultEvent,
 * raised only for a blow that did damage, decides whether the camera shakes.
 */
#include "game/characters/HandWeaponVisual.h"

#include "engine/core/GameObject.h"
#include "game/characters/HandWeaponMechanic.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(HandWeaponVisual, "HandWeaponVisual") {
    t.Field("hitFx", &HandWeaponVisual::hitFx)
        .Field("soundKey", &HandWeaponVisual::soundKey)
        .Field("soundKeyMiss", &HandWeaponVisual::soundKeyMiss);
}

void HandWeaponVisual::Start() {
    BaseWeaponVisual::Start();
    handWeaponMechanic = GetComponent<HandWeaponMechanic>();
    impulseSource = GetComponent<engine::ImpulseSource>();
    if (HandWeaponMechanic* mechanic = handWeaponMechanic.Get()) {
        // Each Add here needs its matching Remove in OnDestroy, or the mechanic would keep a
        // handler to a destroyed visual.
        mechanic->AttackEvent.Add(this, &HandWeaponVisual::OnAttack);
        mechanic->HitResultEvent.Add(this, &HandWeaponVisual::OnHitResult);
    }
}

void HandWeaponVisual::OnDestroy() {
    if (HandWeaponMechanic* mechanic = handWeaponMechanic.Get()) {
        mechanic->AttackEvent.Remove(this, &HandWeaponVisual::OnAttack);
        mechanic->HitResultEvent.Remove(this, &HandWeaponVisual::OnHitResult);
    }
}

void HandWeaponVisual::OnAttack(glm::vec3, glm::vec3, glm::vec3 hitPos) {
    // The sound manager is fetched on the first blow and kept; while there is none, each blow
    // tries again.
    if (!soundManager) soundManager = SoundManager::Instance();
    SoundManager* sounds = soundManager.Get();
    if (!sounds) return;
    // The mechanic sends an exact zero vector for a miss. A miss plays without a transform at half
    // spatial blend, a hit plays fully spatial at this object.
    if (hitPos == glm::vec3(0))
        sounds->PlaySound(soundKeyMiss, 1, kMissSpatialBlend, kSoundMaxDistance, nullptr, 1);
    else
        sounds->PlaySound(soundKey, 1, 1, kSoundMaxDistance, &GetTransform(), 1);
}

void HandWeaponVisual::OnHitResult(HitResult result) {
    EntityManager* registry = EntityManager::Instance();
    if (!registry) return;
    engine::GameObject* resolved = nullptr;
    // The victim is looked up only when the attacker's id is not found. If attacker 7 resolves,
    // its character alone decides about the shake.
    if (!registry->TryGetObjectById(result.Attacker, resolved) &&
        !registry->TryGetObjectById(result.Victim, resolved))
        return;
    const Character* character = resolved ? resolved->GetComponent<Character>() : nullptr;
    if (character && character->IsLocal)
        if (engine::ImpulseSource* shake = impulseSource.Get()) shake->GenerateImpulse();
}
