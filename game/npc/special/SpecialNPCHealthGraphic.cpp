/*
 * Turns health events into effects and sound. Start finds the health component on this object or a
 * parent and subscribes one handler each for hit, death and removal; OnDestroy takes them off
 * again. Effects come from a shared pool, and a handler that gets no instance does nothing.
 */
#include "game/npc/special/SpecialNPCHealthGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/FXVisual.h"
#include "game/characters/FXVisualManager.h"
#include "game/framework/audio/SoundManager.h"
#include "game/npc/special/INPCHealth.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCHealthGraphic, "SpecialNPCHealthGraphic") {
    t.Field("bloodFx", &SpecialNPCHealthGraphic::bloodFx)
        .Field("explosionFx", &SpecialNPCHealthGraphic::explosionFx)
        .Field("deathFx", &SpecialNPCHealthGraphic::deathFx);
}

void SpecialNPCHealthGraphic::Start() {
    INPCHealth* health = GetGameObject().GetComponentInParent<INPCHealth>();
    objectHealth_ = health;
    // Without health there is nothing to listen to, and the component stays idle.
    if (!health) return;
    health->OnHitEvent().Add(this, &SpecialNPCHealthGraphic::OnHit);
    health->OnDeathEvt().Add(this, &SpecialNPCHealthGraphic::OnDeath);
    health->OnCompleteDestroyedEvt().Add(this, &SpecialNPCHealthGraphic::OnRemoved);
}

void SpecialNPCHealthGraphic::OnDestroy() {
    // The events are members of the health component, so once that is gone there is nothing left
    // to unsubscribe from.
    if (INPCHealth* health = objectHealth_.Get()) {
        health->OnHitEvent().RemoveAll(this);
        health->OnDeathEvt().RemoveAll(this);
        health->OnCompleteDestroyedEvt().RemoveAll(this);
    }
}

void SpecialNPCHealthGraphic::OnHit(int, float, glm::vec3 position) {
    FXVisualManager* pool = FXVisualManager::Instance();
    FXVisual* fx = nullptr;
    if (!pool || !pool->GetAvailableInstance(bloodFx, fx) || !fx) return;
    fx->GetGameObject().SetActive(true);
    fx->Play(position, 1);
}

void SpecialNPCHealthGraphic::OnDeath() {
    // An empty name means this NPC dies without a sound.
    if (deathFx.empty()) return;
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(deathFx, 1, 0.8f, 20, &GetTransform(), 1);
}

void SpecialNPCHealthGraphic::OnRemoved() {
    FXVisualManager* pool = FXVisualManager::Instance();
    FXVisual* fx = nullptr;
    if (!pool || !pool->GetAvailableInstance(explosionFx, fx) || !fx) return;
    // The health component raises this event before deactivating the NPC, and the explosion is
    // placed where the NPC stands at that moment.
    fx->Play(GetTransform().GetPosition(), 1);
    fx->GetGameObject().SetActive(true);
}

}  // namespace Core::AI::Special
