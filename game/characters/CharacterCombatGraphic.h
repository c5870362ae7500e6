/*
 * Declares the visual side of a character's weapon handling: it holds the hands, the current
 * weapon's visual and data, and the last attack and reload state shown. CharacterCombat reads the
 * right hand from it through ICombatGraphicHands, and it listens to CharacterCombat in return.
 */
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/characters/ComponentGraphic.h"
#include "game/characters/ICombatGraphicHands.h"

namespace engine {
class GameObject;
}
class BaseWeaponVisual;
class CharacterAnimator;
class CharacterCombat;
class ICoreAnimator;
class WeaponData;
class BaseWeaponAnimationData;

// Follows CharacterCombat: the weapon's clip sets, the attack and reload edges on the weapon
// visual and the raised-weapon pose.
class CharacterCombatGraphic : public ComponentGraphic, public ICombatGraphicHands {
    GT_TYPE(CharacterCombatGraphic, ComponentGraphic)
public:
    engine::Ref<CharacterCombat> characterCombat;
    engine::Ref<CharacterAnimator> animator;
    engine::Ref<BaseWeaponVisual> weaponVisual;
    bool isGeneric = false;
    engine::Ref<engine::Transform> _LHand;
    engine::Ref<engine::Transform> _RHand;
    bool IsFemale = false;
    // Borrowed, not owned: looked up again by id for each announced weapon, and null when the id
    // is unknown.
    WeaponData* weaponData = nullptr;
    bool isLocalAttacking = false;
    bool isLocalRecharging = false;
    // The variation last started on the visual; it means something only while isLocalAttacking is
    // true.
    int lastAttackIndex = 0;

    // Defined in the source file because turning a CharacterAnimator pointer into its interface
    // needs the full class.
    ICoreAnimator* Animator() const;
    engine::Transform* WeaponHolder() const { return _RHand.Get(); }
    engine::Transform* LHand() const override { return _LHand.Get(); }
    engine::Transform* RHand() const override { return _RHand.Get(); }
    bool IsGeneric() const { return isGeneric; }
    void ClearWeaponHolder();

    // The set used for a weapon by the female and generic flags.
    static BaseWeaponAnimationData* ChooseAnimationSet(const WeaponData& weapon, bool female, bool generic);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnWeaponInstantiate(const std::string& weaponId, engine::GameObject* weapon);
    void OnResetCombat();
    bool subscribed_ = false;
};
