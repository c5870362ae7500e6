/*
 * Shows on screen what CharacterCombat decides. When a weapon is created, it picks the animation
 * set that fits the character, gives it to the animator and keeps the weapon's visual. After that
 * LateUpdate polls the combat state and compares it with the last state it passed on, so the
 * visual is called when an attack or reload starts or ends and not on every frame. Subscriptions
 * are made in Awake and taken back in OnDestroy.
 */
#include "game/characters/CharacterCombatGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/characters/BaseWeaponVisual.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterCombat.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(CharacterCombatGraphic, "CharacterCombatGraphic") {
    t.Field("isGeneric", &CharacterCombatGraphic::isGeneric)
        .Field("_LHand", &CharacterCombatGraphic::_LHand)
        .Field("_RHand", &CharacterCombatGraphic::_RHand)
        .Field("IsFemale", &CharacterCombatGraphic::IsFemale);
}

ICoreAnimator* CharacterCombatGraphic::Animator() const {
    return animator.Get();
}

BaseWeaponAnimationData* CharacterCombatGraphic::ChooseAnimationSet(const WeaponData& weapon, bool female,
                                                                    bool generic) {
    // A missing female set falls back to the common set of the same rig, never to the other rig,
    // whose clips would not fit. The result belongs to the weapon and is null when neither set
    // exists.
    if (female && generic)
        return weapon.FemaleGenericAnimationData ? weapon.FemaleGenericAnimationData.get()
                                                 : weapon.GenericAnimationData.get();
    if (female)
        return weapon.FemaleHumanoidAnimationData ? weapon.FemaleHumanoidAnimationData.get()
                                                  : weapon.HumanoidAnimationData.get();
    return generic ? weapon.GenericAnimationData.get() : weapon.HumanoidAnimationData.get();
}

void CharacterCombatGraphic::Awake() {
    // The combat component may sit on this object or above it, so the graphic can live on a skin
    // below the character.
    characterCombat = GetGameObject().GetComponentInParent<CharacterCombat>(true);
    animator = FindAnimator();
    if (CharacterCombat* combat = characterCombat.Get()) {
        combat->OnWeaponInstantiateEvt.Add(this, &CharacterCombatGraphic::OnWeaponInstantiate);
        combat->OnResetCombatEvent.Add(this, &CharacterCombatGraphic::OnResetCombat);
        // Remembers that there is something to take back in OnDestroy.
        subscribed_ = true;
    }
    SetInitialized(true);
}

void CharacterCombatGraphic::OnDestroy() {
    if (!subscribed_) return;
    // The combat component may be gone first, and its events with it. If it remains, the handlers
    // must come off, or it would call into a destroyed graphic.
    if (CharacterCombat* combat = characterCombat.Get()) {
        combat->OnWeaponInstantiateEvt.Remove(this, &CharacterCombatGraphic::OnWeaponInstantiate);
        combat->OnResetCombatEvent.Remove(this, &CharacterCombatGraphic::OnResetCombat);
    }
}

void CharacterCombatGraphic::OnWeaponInstantiate(const std::string& weaponId, engine::GameObject* weapon) {
    DataManager* manager = DataManager::Instance();
    weaponData = manager ? manager->GetWeaponById(weaponId) : nullptr;
    // Looked for on the weapon's root only, while CharacterCombat also searches the children for
    // the mechanic. A null weapon clears the visual of the previous one.
    weaponVisual = weapon ? weapon->GetComponent<BaseWeaponVisual>() : nullptr;
    if (!weaponData) return;
    if (CharacterAnimator* a = animator.Get())
        a->InitializeWeaponAnim(weaponData->IsMelee, ChooseAnimationSet(*weaponData, IsFemale, isGeneric));
    if (BaseWeaponVisual* visual = weaponVisual.Get()) visual->SetIsGeneric(isGeneric);
}

void CharacterCombatGraphic::OnResetCombat() {
    ClearWeaponHolder();
}

void CharacterCombatGraphic::ClearWeaponHolder() {
    engine::Transform* hand = _RHand.Get();
    // Works on the hand set on this graphic, which need not be the holder CharacterCombat has
    // stored.
    if (hand) CharacterCombat::ClearWeaponHolder(*hand);
}

void CharacterCombatGraphic::LateUpdate() {
    CharacterCombat* combat = characterCombat.Get();
    BaseWeaponVisual* visual = weaponVisual.Get();
    if (!combat || !visual) return;
    // CharacterCombat sets the index to -1 as the cooldown runs out, so the call that stops an
    // attack normally carries -1 and not the variation that was playing.
    const int index = combat->AttackIndex();
    if (isLocalAttacking) {
        if (!combat->IsAttacking()) {
            visual->AnimateAttack(false, index);
            isLocalAttacking = false;
        }
        // A new variation starts its animation on the next frame.
        if (lastAttackIndex != index) isLocalAttacking = false;
    } else if (combat->IsAttacking()) {
        visual->AnimateAttack(true, index);
        isLocalAttacking = true;
        lastAttackIndex = index;
    }
    // The flag holds what the visual was last told, so each call below is made once per reload.
    if (isLocalRecharging && !combat->IsRecharging()) {
        isLocalRecharging = false;
        visual->AnimateRecharge(false);
    } else if (!isLocalRecharging && combat->IsRecharging()) {
        isLocalRecharging = true;
        visual->AnimateRecharge(true);
    }
    CharacterAnimator* a = animator.Get();
    // The visual is served above even when there is no animator.
    if (!a) return;
    if (combat->IsRecharging() || combat->IsAttacking()) {
        const int other = AnimationHelper::OTHER_LAYER;
        // Fades the layer at 2 per second, so a full weight of 1 is gone after half a second.
        // Nothing here raises it again once the action ends.
        a->UpdateLayerWeight(
            other, engine::math::MoveTowards(a->LayerWeight(other), 0, 2 * engine::Time::DeltaTime()));
    }
    // Sent on every frame that gets this far, since the idle time runs out without an event.
    a->SetIdleWeaponValue(combat->IsIdleWeapon());
}
