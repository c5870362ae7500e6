#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// Clips and mixers are named by their content address until the animation module lands.

// The layers of the layered animation player.
struct AnimationHelper {
    static constexpr int MOVEMENT_LAYER = 0;
    static constexpr int ATTACKING_LAYER = 1;
    static constexpr int HIT_LAYER = 2;
    static constexpr int VEHICLE_LAYER = 3;
    static constexpr int OTHER_LAYER = 4;
    static constexpr int FIRING_LAYER = 5;
};

enum class VehicleType : int { MOTORBIKE = 0, CAR = 1 };

// The index of the child state in a directional mixer.
enum class AnimationMovementMapping : int { IDLE = 0, FORWARD = 1, LEFT = 2, RIGHT = 3, BACKWARD = 4 };

struct JumpingSequence {
    GT_RECORD(JumpingSequence)
public:
    // A missing clip skips its phase.
    std::string Launch;
    std::string OnAir;
    std::string Land;
};

struct VehicleAnimationProfile {
    GT_RECORD(VehicleAnimationProfile)
public:
    VehicleType Type = VehicleType::MOTORBIKE;
    std::string EnterClip;
    std::string ExitClip;
    std::string DrivingClip;
    std::string ReverseClip;  // optional
};

struct MovementOverrideClip {
    GT_RECORD(MovementOverrideClip)
public:
    AnimationMovementMapping Type = AnimationMovementMapping::IDLE;
    std::string Clip;
};

// One per character kind.
class CharacterAnimationData : public engine::Asset {
    GT_TYPE(CharacterAnimationData, engine::Asset)
public:
    std::string MoveMixer;
    std::string MeleeMixer;
    std::string SprintClip;
    JumpingSequence StandardJump;
    JumpingSequence RunningJump;
    std::string FallingClip;
    std::string GettingUpOnFaceClip;
    std::string GettingUpOnBackClip;
    std::string HitAnimationClip;
    std::string DeadAnimationClip;
    std::string HijackClip;  // optional
    std::vector<VehicleAnimationProfile> Profiles;
    std::string ArgueClip;

    // The first profile of that type, or null.
    const VehicleAnimationProfile* GetProfile(VehicleType type) const;
};

class BaseWeaponAnimationData : public engine::Asset {
    GT_TYPE(BaseWeaponAnimationData, engine::Asset)
public:
    static constexpr size_t SIZE = 3;

    std::vector<MovementOverrideClip> MovementOverrideClips;
    // Melee combo steps 0, 1, 2; a firearm shoots with the first.
    std::vector<std::string> AttackClips = std::vector<std::string>(SIZE);
    std::string RechargeClip;
    std::string SprintClip;  // optional

    // Keeps AttackClips at exactly SIZE entries, the first ones kept.
    void OnLoaded() override;
};

class MeleeAnimationData : public BaseWeaponAnimationData {
    GT_TYPE(MeleeAnimationData, BaseWeaponAnimationData)
public:
    std::string AimIdleClip;
};

class WeaponAnimationData : public BaseWeaponAnimationData {
    GT_TYPE(WeaponAnimationData, BaseWeaponAnimationData)
public:
    std::string AimIdleClip;
    std::string AimClip;
};
