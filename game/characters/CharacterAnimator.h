/*
 * Turns a character's game state into animation: callers push movement, attack, vehicle and death
 * state in through setters, and the resulting animation states are kept as handles that other code
 * can read. CharacterCombatGraphic drives the weapon side. It hands over the animation set of a
 * new weapon through InitializeWeaponAnim, lowers one layer's weight while an attack or reload
 * runs, and passes on the idle-weapon flag.
 */
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/ICoreAnimator.h"
#include "game/framework/AnimationData.h"

namespace engine {
// A forward declaration is enough, as this header holds clips through shared_ptr and does not look
// inside them.
class AnimationClip;
}

enum class CharacterAnimationAudio : int { OPEN_DOOR = 0, CLOSE_DOOR = 1 };

// The animation player of every character, over the layered player on its own object: clips
// from the character's data plus the animation set of the weapon in hand.
class CharacterAnimator : public engine::Component, public ICoreAnimator {
    GT_TYPE(CharacterAnimator, engine::Component)
public:
    static constexpr int kLayerCount = 6;

    // Sends door cues outward: whoever plays the sound subscribes here, so the animator needs no
    // link to it.
    engine::Event<CharacterAnimationAudio> OnTriggerCharacterAudio;
    std::shared_ptr<CharacterAnimationData> data;
    // Held by shared_ptr, so one mask may serve several animators and stays alive as long as one
    // of them holds it.
    std::shared_ptr<engine::AvatarMask> upperMask;
    std::shared_ptr<engine::AvatarMask> hitMask;

    bool isMelee = false;
    bool isRecharge = false;
    bool onSprint = false;
    bool IsDead = false;
    bool IsRagdoll = false;
    float multiplier = 0;
    VehicleType _vehicleType = VehicleType::MOTORBIKE;

    // ICoreAnimator
    void Initialize() override;
    void SetAttackValue(bool isAttack, int attackIndex) override;
    // Accepted and ignored: the interface asks for it, but the call changes nothing here.
    void SetAttackSpeed(float) override {}
    // The parameter hides the isRecharge member inside the body, where the member has to be
    // written as this->isRecharge.
    void SetRechargeValue(bool isRecharge) override;
    void SetIdleWeaponValue(bool isIdleWeapon) override;
    void SetMoveBlendValue(float horizontal, float vertical, float speed) override;
    void SetSprintValue(bool isSprint) override;
    void SetGroundValue(bool isGround) override;
    void SetGetUp(bool onBack) override;
    void UpdateJumpValue(JumpStage stage, float normalizeTime) override;
    void SetHitTrigger(float weight) override;
    void PlayEnterSequence(bool IsHijack) override;
    void PlayExitSequence() override;
    // Stores the target as it comes, with no easing or range check.
    void SetSpeedMultiplier(float target) override { multiplier = target; }
    void GatherVehicleData(VehicleType type) override;
    void PlayAccelerate(bool reverse) override;
    void ResetParam() override;
    void SetTargetLayerWeight(int layer, float weight) override;
    // CharacterCombatGraphic steps the weight before calling this: it reads LayerWeight, moves
    // that towards 0 and passes the result, so its value arrives already eased.
    void UpdateLayerWeight(int layer, float targetWeight) override;
    float LayerWeight(int layer) const override;

    // Called once a weapon object has been announced. weaponAnimData is borrowed from the weapon
    // data, which owns it, and is null when that data has no set for the character's rig. The
    // isMelee parameter hides the member of the same name.
    void InitializeWeaponAnim(bool isMelee, BaseWeaponAnimationData* weaponAnimData);
    void InitializeDrivingLayer(CharacterAnimationData* data);
    // The flag is named for the face side, while SetGetUp takes one named for the back, so check
    // its sense before passing one on as the other.
    void PlayGetUp(bool onFace);
    void SetDeathValue();
    void MotorbikeSequenceEnter(bool isHijack);
    void CarSequenceEnter(bool isHijack);

    engine::AnimationPlayer* Player() const { return player_.Get(); }
    // These accessors return references to the members, so a reference kept by a caller follows a
    // state that is replaced later. Copy the handle to hold on to the present one.
    const engine::AnimationStatePtr& MoveState() const { return _moveState; }
    const engine::AnimationStatePtr& MoveMeleeState() const { return _moveMeleeState; }
    const engine::AnimationStatePtr& SprintState() const { return _sprintState; }
    const engine::AnimationStatePtr& GetUpFaceState() const { return _getUpFaceState; }
    const engine::AnimationStatePtr& GetUpBackState() const { return _getUpBackState; }
    // The index is not checked and must lie from 0 to BaseWeaponAnimationData::SIZE - 1.
    // CharacterCombat::AttackIndex() gives -1 between attacks, so it needs a test before it is
    // used here.
    const engine::AnimationStatePtr& MeleeAttackState(int i) const { return _meleeAttackState[i]; }
    const engine::AnimationStatePtr& WeaponAttackState() const { return _weaponAttackState; }
    const engine::AnimationStatePtr& RechargeState() const { return _rechargeState; }
    const engine::AnimationStatePtr& AimState() const { return _aimState; }
    const engine::AnimationStatePtr& AimIdleState() const { return _aimIdleState; }
    const engine::AnimationStatePtr& DeathState() const { return _deathState; }
    const engine::AnimationStatePtr& HitState() const { return _hitState; }
    const engine::AnimationStatePtr& CurrentAttackState() const { return _currentAttackState; }
    const engine::AnimationStatePtr& HijackState() const { return _hijackState; }
    const engine::AnimationStatePtr& EnterVehicleState() const { return _enterVehicleState; }
    const engine::AnimationStatePtr& ExitVehicleState() const { return _exitVehicleState; }
    const engine::AnimationStatePtr& DrivingState() const { return _drivingState; }
    const engine::AnimationStatePtr& ReverseState() const { return _reverseState; }
    const std::vector<std::shared_ptr<engine::AnimationClip>>& OriginalMoveClips() const {
        return originalMoveClips;
    }

protected:
    void Awake() override;

    engine::AnimationStatePtr CrossFade(int layer, const engine::AnimationStatePtr& state, float fadeTime);
    engine::AnimationStatePtr CrossFade(int layer, const std::string& clip, float fadeTime);
    // Replaces the clip of an existing state, or creates the state on the layer.
    void ReplaceOrCreate(engine::AnimationStatePtr& state, int layer, const std::string& clip);
    void EaseLayerWeight(int layer, float target, float ratePerSecond);
    void Raise(CharacterAnimationAudio cue);
    // The car hijack's last steps: the entry again from 0.3, then driving and the door closing.
    void ResumeCarEntry();

    engine::Ref<engine::AnimationPlayer> player_;
    engine::AnimationStatePtr _moveState, _moveMeleeState;
    engine::AnimationStatePtr _sprintState, _getUpFaceState, _getUpBackState;
    std::array<engine::AnimationStatePtr, BaseWeaponAnimationData::SIZE> _meleeAttackState;
    engine::AnimationStatePtr _weaponAttackState, _rechargeState, _aimState, _aimIdleState, _deathState,
        _hitState;
    engine::AnimationStatePtr actionCommandState;
    std::vector<std::shared_ptr<engine::AnimationClip>> originalMoveClips;
    engine::AnimationStatePtr _currentAttackState;
    engine::AnimationStatePtr _hijackState, _enterVehicleState, _exitVehicleState, _drivingState,
        _reverseState;
    engine::AnimationStatePtr _jumpStart, _jumpAir;
    std::string _launchClip, _onAirClip, _landClip;
};
