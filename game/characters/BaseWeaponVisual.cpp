/*
 * Looks up the character's combat graphic once, in Start, and takes the animator from it; both
 * Animate methods then drive that animator. Without a graphic or animator they return quietly.
 */
#include "game/characters/BaseWeaponVisual.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterCombatGraphic.h"
#include "game/characters/ICoreAnimator.h"

GT_DEFINE_TYPE(BaseWeaponVisual, "BaseWeaponVisual") {
    t.Field("attackOrigin", &BaseWeaponVisual::attackOrigin);
}

void BaseWeaponVisual::Start() {
    characterCombatGraphic = GetGameObject().GetComponentInParent<CharacterCombatGraphic>();
    if (CharacterCombatGraphic* graphic = characterCombatGraphic.Get()) _animator = graphic->Animator();
}

glm::vec3 BaseWeaponVisual::AttackOriginPosition() const {
    if (engine::Transform* origin = attackOrigin.Get()) return origin->GetPosition();
    return GetTransform().GetPosition();
}

void BaseWeaponVisual::AnimateAttack(bool isAttack, int attackIndex) {
    ICoreAnimator* animator = _animator.Get();
    if (!animator) return;
    // Index -1 leaves the attack pose alone, yet a generic character still gets attack speed 2
    // below.
    if (attackIndex != -1) animator->SetAttackValue(isAttack, attackIndex);
    if (CharacterCombatGraphic* graphic = characterCombatGraphic.Get(); graphic && graphic->IsGeneric())
        animator->SetAttackSpeed(2);
}

void BaseWeaponVisual::AnimateRecharge(bool isRecharge) {
    if (ICoreAnimator* animator = _animator.Get()) animator->SetRechargeValue(isRecharge);
}
