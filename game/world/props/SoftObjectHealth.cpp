/*
 * Counts a soft prop's health in hits rather than damage: a blow of 7 or 50 costs one point, one
 * of 6 costs nothing. Losing the last point sends the break to the SoftObject on the same object.
 */
#include "game/world/props/SoftObjectHealth.h"

#include "engine/core/GameObject.h"
#include "game/world/props/SoftObject.h"

GT_DEFINE_TYPE(SoftObjectHealth, "SoftObjectHealth") {}

void SoftObjectHealth::Awake() {
    softObject = GetComponent<SoftObject>();
}

void SoftObjectHealth::Initialize() {
    softObject = GetComponent<SoftObject>();
    ResetHealth();
}

void SoftObjectHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int, bool& isFatal) {
    isFatal = false;
    if (dmg < kMinimumDamage || currentHP <= 0) return;
    currentHP -= 1;
    onHitEvent_.Raise(attackIndex, dmg, position);
    if (currentHP > 0) return;
    isFatal = true;
    if (SoftObject* owner = softObject.Get()) owner->ReceiveLethalDamage(position);
    // Raised last, so death listeners run after the break has been started.
    onDeathEvt_.Raise();
}

const DestructibleObject* SoftObjectHealth::Owner() const {
    return softObject.Get();
}
