/*
 * Plays the visible reactions to a character's health events. A hit triggers the animation, pooled
 * blood at the hit position and, for a local entity, an impulse, and then raises the visual event.
 * Start finds the collaborators and subscribes to the health component; OnDestroy removes the same
 * three handlers. Death sets a flag that mutes later hits until a reset clears it.
 */
#include "game/characters/CharacterHealthGraphic.h"

#include "engine/cinema/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/entity/Entity.h"

GT_DEFINE_TYPE(CharacterHealthGraphic, "CharacterHealthGraphic") {
    t.Field("bloodFx", &CharacterHealthGraphic::bloodFx);
}

void CharacterHealthGraphic::Start() {
    engine::GameObject& go = GetGameObject();
    entity = go.GetComponentInParent<Entity>(true);
    targetHealth = go.GetComponentInParent<EntityHealth>(true);
    if (EntityHealth* health = targetHealth.Get()) {
        health->OnDeathEvt().Add(this, &CharacterHealthGraphic::OnDeath);
        health->OnHitEvent().Add(this, &CharacterHealthGraphic::OnHit);
        health->OnReset().Add(this, &CharacterHealthGraphic::OnReset);
    }
    characterInventory = go.GetComponentInParent<CharacterInventory>(true);
    impulseSource = go.GetComponentInParent<engine::ImpulseSource>(true);
    animator = FindAnimator();
    SetInitialized(true);
}

void CharacterHealthGraphic::OnDestroy() {
    if (EntityHealth* health = targetHealth.Get()) {
        health->OnDeathEvt().Remove(this, &CharacterHealthGraphic::OnDeath);
        health->OnHitEvent().Remove(this, &CharacterHealthGraphic::OnHit);
        health->OnReset().Remove(this, &CharacterHealthGraphic::OnReset);
    }
}

void CharacterHealthGraphic::OnHit(int, float, glm::vec3 position) {
    // A hit after death is dropped whole: no animation, blood or impulse, and OnHitVisualEvent is
    // not raised.
    if (isDead) return;
    CharacterInventory* inventory = characterInventory.Get();
    if (CharacterAnimator* a = animator.Get())
        a->SetHitTrigger(inventory && inventory->IsHandMelee() ? kHandMeleeHitWeight : kHitWeight);
    FXVisual* blood = nullptr;
    // The pool hands the effect back through blood; without a pool or a free instance the hit goes
    // on without blood.
    if (FXVisualManager* pool = FXVisualManager::Instance();
        pool && pool->GetAvailableInstance(bloodFx, blood) && blood) {
        blood->GetGameObject().SetActive(true);
        blood->GetTransform().SetPosition(position);
        blood->Play(position, 1);
    }
    Entity* self = entity.Get();
    if (engine::ImpulseSource* shake = impulseSource.Get(); shake && self && self->IsLocal)
        shake->GenerateImpulse();
    OnHitVisualEvent.Raise();
}

void CharacterHealthGraphic::OnDeath() {
    // Raised before the flag is set, so a listener that reads isDead during a first death still
    // sees false.
    OnDeathEvent.Raise();
    isDead = true;
}

void CharacterHealthGraphic::OnReset() {
    isDead = false;
}
