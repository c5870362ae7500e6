#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ICoreAnimator;
class CharacterCombatGraphic;

// The presentation of a weapon template's mechanic: sounds, effects and the attack and reload
// poses of the character's animator. It never changes game state.
class BaseWeaponVisual : public engine::Component {
    GT_TYPE(BaseWeaponVisual, engine::Component)
public:
    // Where tracers start (editor data).
    engine::Ref<engine::Transform> attackOrigin;

    virtual bool IsGeneric() const = 0;
    virtual void SetIsGeneric(bool value) = 0;
    virtual void AnimateAttack(bool isAttack, int attackIndex);
    virtual void AnimateRecharge(bool isRecharge);

    ICoreAnimator* Animator() const { return _animator.Get(); }
    CharacterCombatGraphic* CombatGraphic() const { return characterCombatGraphic.Get(); }
    // The origin's position; the visual's own when no origin is set.
    glm::vec3 AttackOriginPosition() const;

protected:
    // Subclasses extend it and call the base first.
    void Start() override;

    engine::Ref<ICoreAnimator> _animator;
    engine::Ref<CharacterCombatGraphic> characterCombatGraphic;
};
