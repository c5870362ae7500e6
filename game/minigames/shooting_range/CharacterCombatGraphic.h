/*
 * Declares the component that shows the weapon's state on the shooter's body.
 * CharacterWeaponControl takes the right hand from it as the place for the model, and calls
 * ClearWeaponHolder and then InitCombatAnim around a weapon change.
 */
#pragma once
#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationPlayer;
class AvatarMask;
}  // namespace engine
class WeaponAnimationData;

namespace ShootingChallenge {

class Character;

// The shooter's upper body: aim, shot and reload clips of the chosen weapon over an idle base.
class CharacterCombatGraphic : public engine::Component {
    GT_TYPE(CharacterCombatGraphic, engine::Component)
public:
    static constexpr float DefaultTransitionTime = 0.2f;

    engine::Ref<Character> character;
    std::shared_ptr<engine::AvatarMask> upperMask;
    std::string idleClip;
    engine::Ref<engine::AnimationPlayer> animationPlayer;
    bool isGeneric = false;
    engine::Ref<engine::Transform> _LHand;
    engine::Ref<engine::Transform> _RHand;
    // These two remember which change has already been shown. LateUpdate compares them with the
    // weapon's IsShooting and IsRecharging, so a clip is started on a change and not again every
    // frame.
    bool isLocalAttacking = false;
    bool isLocalRecharging = false;

    bool IsGeneric() const { return isGeneric; }
    engine::Transform* LHand() const { return _LHand.Get(); }
    engine::Transform* RHand() const { return _RHand.Get(); }
    engine::Transform* WeaponHolder() const { return _RHand.Get(); }
    void InitCombatAnim();
    void ClearWeaponHolder();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    const WeaponAnimationData* Clips() const;
    void PlayUpper(const std::string& clip, bool fromStart = false);

    engine::AnimationStatePtr _baseAnimState;
    engine::AnimationStatePtr _attackAnimState;
};

}  // namespace ShootingChallenge
