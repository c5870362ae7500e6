#include "game/characters/BaseWeaponVisual.h"

#include "engine/core/GameObject.h"
// The animator and the combat graphic are built alongside; until their headers exist a visual
// finds no animator and poses nothing.
#if __has_include("game/characters/CharacterCombatGraphic.h") && \
                  __has_include("game/characters/ICoreAnimator.h")
#include "game/characters/CharacterCombatGraphic.h"
#include "game/characters/ICoreAnimator.h"
#define GT_HAS_COMBAT_GRAPHIC 1
#endif

GT_DEFINE_TYPE(BaseWeaponVisual, "BaseWeaponVisual") {
    t.Field("attackOrigin", &BaseWeaponVisual::attackOrigin);
}

void BaseWeaponVisual::Start() {
#ifdef GT_HAS_COMBAT_GRAPHIC
    characterCombatGraphic = GetGameObject().GetComponentInParent<CharacterCombatGraphic>();
    if (CharacterCombatGraphic* graphic = characterCombatGraphic.Get()) _animator = graphic->Animator();
#endif
}

glm::vec3 BaseWeaponVisual::AttackOriginPosition() const {
    if (engine::Transform* origin = attackOrigin.Get()) return origin->GetPosition();
    return GetTransform().GetPosition();
}

void BaseWeaponVisual::AnimateAttack(bool isAttack, int attackIndex) {
#ifdef GT_HAS_COMBAT_GRAPHIC
    ICoreAnimator* animator = _animator.Get();
    if (!animator) return;
    if (attackIndex != -1) animator->SetAttackValue(isAttack, attackIndex);
    if (CharacterCombatGraphic* graphic = characterCombatGraphic.Get(); graphic && graphic->IsGeneric())
        animator->SetAttackSpeed(2);
#else
    (void)isAttack;
    (void)attackIndex;
#endif
}

void BaseWeaponVisual::AnimateRecharge(bool isRecharge) {
#ifdef GT_HAS_COMBAT_GRAPHIC
    if (ICoreAnimator* animator = _animator.Get()) animator->SetRechargeValue(isRecharge);
#else
    (void)isRecharge;
#endif
}
