/*
 * Counts hits, not damage: a hit takes one point while points are left, and the one that reaches
 * zero is fatal.
 */
#include "game/world/props/IndestructibleObjectHealth.h"

#include "engine/core/GameObject.h"
#include "game/world/props/IndestructibleObject.h"

GT_DEFINE_TYPE(IndestructibleObjectHealth, "IndestructibleObjectHealth") {}

void IndestructibleObjectHealth::Awake() {
    softPhysicStuff = GetComponent<IndestructibleObject>();
}

void IndestructibleObjectHealth::Initialize() {
    softPhysicStuff = GetComponent<IndestructibleObject>();
    ResetHealth();
}

void IndestructibleObjectHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int, bool& isFatal) {
    isFatal = false;
    // Raised before the zero check, so a spent prop still reports hits: with maxHP 2 the second
    // hit is fatal and the third only raises this event.
    onHitEvent_.Raise(attackIndex, dmg, position);
    if (currentHP <= 0) return;
    currentHP -= 1;
    if (currentHP > 0) return;
    isFatal = true;
    onDeathEvt_.Raise();
}

const DestructibleObject* IndestructibleObjectHealth::Owner() const {
    return softPhysicStuff.Get();
}
