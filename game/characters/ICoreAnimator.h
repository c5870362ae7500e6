/*
 * Declares the calls that push attack, movement, jump, vehicle and layer state into an animator,
 * so callers need not know the concrete class. Data flows almost entirely one way: LayerWeight is
 * the only call that returns a value.
 */
#pragma once
#include "game/characters/IMovementBehaviour.h"
#include "game/framework/AnimationData.h"

// The operations through which the presentation components drive a character's animation.
class ICoreAnimator {
public:
    // Virtual, so an implementation can be deleted through this interface.
    virtual ~ICoreAnimator() = default;
    virtual void Initialize() = 0;
    virtual void SetAttackValue(bool isAttack, int attackIndex) = 0;
    virtual void SetAttackSpeed(float speed) = 0;
    virtual void SetRechargeValue(bool isRecharge) = 0;
    virtual void SetIdleWeaponValue(bool isIdleWeapon) = 0;
    virtual void SetMoveBlendValue(float horizontal, float vertical, float speed) = 0;
    virtual void SetSprintValue(bool isSprint) = 0;
    virtual void SetGroundValue(bool isGround) = 0;
    virtual void SetGetUp(bool onBack) = 0;
    // The stage is the enum of IMovementBehaviour, which also reports the progress of the START,
    // AIR and LAND phases from 0 to 1.
    virtual void UpdateJumpValue(JumpStage stage, float normalizeTime) = 0;
    virtual void SetHitTrigger(float weight) = 0;
    virtual void PlayEnterSequence(bool IsHijack) = 0;
    virtual void PlayExitSequence() = 0;
    virtual void SetSpeedMultiplier(float target) = 0;
    virtual void GatherVehicleData(VehicleType type) = 0;
    virtual void PlayAccelerate(bool reverse) = 0;
    virtual void ResetParam() = 0;
    virtual void SetTargetLayerWeight(int layer, float weight) = 0;
    virtual void UpdateLayerWeight(int layer, float targetWeight) = 0;
    virtual float LayerWeight(int layer) const = 0;
};
