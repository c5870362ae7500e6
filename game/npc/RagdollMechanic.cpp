/*
 * Follows a thrown body from the fall until it is switched off. OnThrown arms it, Update watches
 * the ragdoll controller for the moment of getting up, and OnGetUp passes the result to health,
 * avatar and traffic driver and starts the standing timer.
 */
#include "game/npc/RagdollMechanic.h"

#include "engine/anim/ActiveRagdoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterRagdollController.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"

GT_DEFINE_TYPE(RagdollMechanic, "RagdollMechanic") {
    t.Field("returnToPoolTime", &RagdollMechanic::returnToPoolTime);
}

void RagdollMechanic::SetRagdollLayer(int targetLayer) {
    if (targetLayer < 0) return;
    auto* controller = GetComponent<CharacterRagdollController>();
    engine::ActiveRagdoll* body = controller ? controller->ragdoll.Get() : nullptr;
    if (!body) return;
    for (engine::Collider* c : body->Colliders()) c->GetGameObject().SetLayer(targetLayer);
}

void RagdollMechanic::OnThrown() {
    down_ = true;
    wasGettingUp_ = false;
    // A negative value means no timer is running, so a new throw also cancels a countdown already
    // begun.
    standing_ = -1;
}

void RagdollMechanic::OnGetUp() {
    down_ = false;
    if (auto* health = GetComponent<EntityHealth>()) health->LastAttackerId = LastAttackerId;
    if (auto* avatar = GetComponent<NPCRagdollAvatar>()) avatar->IsRagdolled = false;
    auto* driver = GetComponent<NPCTrafficDriver>();
    if (driver) driver->RagdollOnGetUp(this);
    // Comes after RagdollOnGetUp, so the config is applied to a driver already on foot. Clearing
    // the flag limits this to one get-up per hijack.
    if (HijackDriver) {
        if (driver) driver->ApplyAttributes();
        HijackDriver = false;
    }
    standing_ = 0;
}

void RagdollMechanic::Update() {
    if (down_) {
        const auto* controller = GetComponent<CharacterRagdollController>();
        const bool gettingUp = controller && controller->GetUp;
        // Reacts to GetUp turning true, not to its staying true.
        if (gettingUp && !wasGettingUp_) OnGetUp();
        wasGettingUp_ = gettingUp;
        return;
    }
    if (standing_ < 0) return;
    standing_ += engine::Time::DeltaTime();
    if (standing_ >= returnToPoolTime) {
        // Stopped before the object goes inactive, so a reused body does not resume the old count.
        standing_ = -1;
        GetGameObject().SetActive(false);
    }
}
