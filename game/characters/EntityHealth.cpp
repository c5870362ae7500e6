/*
 * Tracks a character's hit points and reports changes through events. The full TakeDamage path
 * subtracts damage, announces the hit, opens the on-hit window and, at zero or below, runs the
 * death sequence and sets isFatal. KillInstantly reaches death without an attacker, while the
 * reduced TakeDamage and the plain setters skip the death sequence. Health starts at 0, so a
 * character doesn't count as alive until Start or another call fills it.
 */
#include "game/characters/EntityHealth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/GameWorldEvent.h"

GT_DEFINE_TYPE(EntityHealth, "EntityHealth") {
    t.Field("MaxHP", &EntityHealth::MaxHP)
        .Field("HitInterval", &EntityHealth::HitInterval)
        .Field("activator", &EntityHealth::activator)
        .Field("IsRagdollInstance", &EntityHealth::IsRagdollInstance);
}

Character* EntityHealth::OwnerCharacter() const {
    if (Character* c = character.Get()) return c;
    // Covers calls made before Start has cached the character, or when the cached reference is
    // empty.
    return GetComponent<Character>();
}

int EntityHealth::ID() const {
    Character* c = OwnerCharacter();
    return c ? c->id : 0;
}

void EntityHealth::Start() {
    currentHP_ = MaxHP;
    onReset_.Raise();
    OnUpdateHealth.Raise(currentHP_, MaxHP);
    character = GetComponent<Character>();
}

void EntityHealth::Update() {
    if (onBeingHitInterval > 0) onBeingHitInterval -= engine::Time::DeltaTime();
    // Clamped so that a frame longer than the time left ends the window at exactly 0.
    if (onBeingHitInterval <= 0) onBeingHitInterval = 0;
}

void EntityHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                              bool& isFatal) {
    isFatal = false;
    // Written as a negated comparison so that a NaN health is rejected too.
    if (IsImmortal || !(currentHP_ > 0)) return;
    currentHP_ -= dmg;
    onHitEvent_.Raise(attackIndex, dmg, position);
    onBeingHitInterval = HitInterval;
    LastAttackerId = fromId;
    // Listeners get the unclamped value: 30 damage at 10 HP reports -20 here, while the final
    // OnUpdateHealth reports 0.
    HitEvent.Raise(dmg, currentHP_);
    if (currentHP_ <= 0) {
        engine::Transform& t = GetTransform();
        GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::KILL, t.GetPosition());
        GameWorldEvent::OnKillEvent.Raise(fromId, ID());
        if (IsRagdollInstance) {
            if (RagdollActivator* a = activator.Get())
                a->SpawnRagdoll(t.GetPosition(), t.GetRotation(), glm::vec3(0, 1, 0), 2, true);
            // Switched off after the ragdoll has taken the position and rotation, but before the
            // death event, so death listeners find the object already inactive.
            GetGameObject().SetActive(false);
            GT_LOG_ERROR("on dead");
        } else if (RagdollActivator* a = activator.Get()) {
            a->DeadRagdoll(nullptr, glm::vec3(0), 0);
        }
        onDeathEvt_.Raise();
        currentHP_ = 0;
        isFatal = true;
    }
    OnUpdateHealth.Raise(currentHP_, MaxHP);
}

void EntityHealth::TakeDamage(float dmg) {
    if (!IsAlive()) return;
    currentHP_ -= dmg;
    // With no attack index or hit point given, listeners get index 0 and the character's own
    // position.
    onHitEvent_.Raise(0, dmg, GetTransform().GetPosition());
    HitEvent.Raise(dmg, currentHP_);
}

void EntityHealth::KillInstantly() {
    // A second kill would repeat the kill reaction, the death event and the removal request.
    if (!IsAlive()) return;
    // Zeroed before any event, so a listener that calls back into KillInstantly or TakeDamage
    // returns at once.
    currentHP_ = 0;
    engine::Transform& t = GetTransform();
    GameWorldEvent::OnReactionEvent.Raise(ReactionEventType::KILL, t.GetPosition());
    onDeathEvt_.Raise();
    OnUpdateHealth.Raise(0, MaxHP);
    if (IsRagdollInstance) {
        if (RagdollActivator* a = activator.Get())
            a->SpawnRagdoll(t.GetPosition(), t.GetRotation(), glm::vec3(0, 1, 0), 2, true);
    } else {
        GT_LOG_ERROR("dead");
        if (RagdollActivator* a = activator.Get()) a->DeadRagdoll(nullptr, glm::vec3(0), 0);
    }
}

void EntityHealth::ResetCurrentHP() {
    // There is no alive check, so this also brings a dead character back; listeners of onReset_
    // run before the health update.
    currentHP_ = MaxHP;
    onReset_.Raise();
    OnUpdateHealth.Raise(currentHP_, MaxHP);
}

void EntityHealth::SetMaxHP(float value) {
    // Raising or lowering the maximum also refills health to it, even for a dead character.
    MaxHP = value;
    currentHP_ = value;
    onReset_.Raise();
    OnUpdateHealth.Raise(currentHP_, MaxHP);
}

void EntityHealth::AddHP(float hp) {
    if (IsAlive()) currentHP_ += hp;
}

void EntityHealth::ReduceHP(float hp) {
    if (IsAlive()) currentHP_ -= hp;
}

void EntityHealth::SetCurrentHP(float hp) {
    if (!IsAlive()) return;
    // With MaxHP 100, a request of 0 gives 1 and 150 gives 100, so this call can't kill.
    currentHP_ = hp < 1 ? 1 : (hp > MaxHP ? MaxHP : hp);
}

void EntityHealth::DeadEffect() {
    if (RagdollActivator* a = activator.Get()) a->DeadRagdoll(nullptr, glm::vec3(0), 0);
}
