/*
 * Keeps a tree's health as a float that each hit lowers by its damage, and tells the TreeObject
 * when it runs out. Hits on a tree already at zero are ignored, so they can't break it a second
 * time.
 */
#include "game/world/props/TreeHealth.h"

#include "engine/core/GameObject.h"
#include "game/world/props/TreeObject.h"

GT_DEFINE_TYPE(TreeHealth, "TreeHealth") {
    t.Field("maxHP", &TreeHealth::maxHP).Field("currentHP", &TreeHealth::currentHP);
}

void TreeHealth::Awake() {
    treeObject = GetComponent<TreeObject>();
}

void TreeHealth::ResetHealth() {
    maxHP = UsableMax(maxHP);
    currentHP = maxHP;
    onReset_.Raise();
}

void TreeHealth::Initialize() {
    treeObject = GetComponent<TreeObject>();
    ResetHealth();
}

void TreeHealth::TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int, bool& isFatal) {
    isFatal = false;
    if (!(currentHP > 0)) return;
    currentHP -= dmg;
    onHitEvent_.Raise(attackIndex, dmg, position);
    // Runs TreeObject::OnHit with the lowered health, before the break below: at 100, a hit of 30
    // reports 30 and 70.
    HitEvent.Raise(dmg, currentHP);
    if (currentHP > 0) return;
    isFatal = true;
    if (TreeObject* tree = treeObject.Get()) tree->ReceiveLethalDamage(position);
    onDeathEvt_.Raise();
}

const DestructibleObject* TreeHealth::Owner() const {
    return treeObject.Get();
}
