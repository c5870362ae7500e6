/*
 * Registers the animation data records and adds two small pieces of behaviour to them: a lookup of
 * a vehicle profile by type, and a fixed length for the weapon attack clips. Everything else here
 * is field registration, where the quoted name is given apart from the member, so renaming a
 * member does not rename the registered field.
 */
#include "game/framework/AnimationData.h"

GT_DEFINE_TYPE(JumpingSequence, "JumpingSequence") {
    t.Field("Launch", &JumpingSequence::Launch)
        .Field("OnAir", &JumpingSequence::OnAir)
        .Field("Land", &JumpingSequence::Land);
}

// Type is the key that GetProfile matches; the clips belong to that one vehicle type.
GT_DEFINE_TYPE(VehicleAnimationProfile, "VehicleAnimationProfile") {
    t.Field("Type", &VehicleAnimationProfile::Type)
        .Field("EnterClip", &VehicleAnimationProfile::EnterClip)
        .Field("ExitClip", &VehicleAnimationProfile::ExitClip)
        .Field("DrivingClip", &VehicleAnimationProfile::DrivingClip)
        .Field("ReverseClip", &VehicleAnimationProfile::ReverseClip);
}

GT_DEFINE_TYPE(MovementOverrideClip, "MovementOverrideClip") {
    t.Field("Type", &MovementOverrideClip::Type).Field("Clip", &MovementOverrideClip::Clip);
}

// Profiles holds one record per entry, with nothing here to keep their types unique.
GT_DEFINE_TYPE(CharacterAnimationData, "CharacterAnimationData") {
    t.Field("MoveMixer", &CharacterAnimationData::MoveMixer)
        .Field("MeleeMixer", &CharacterAnimationData::MeleeMixer)
        .Field("SprintClip", &CharacterAnimationData::SprintClip)
        .Field("StandardJump", &CharacterAnimationData::StandardJump)
        .Field("RunningJump", &CharacterAnimationData::RunningJump)
        .Field("FallingClip", &CharacterAnimationData::FallingClip)
        .Field("GettingUpOnFaceClip", &CharacterAnimationData::GettingUpOnFaceClip)
        .Field("GettingUpOnBackClip", &CharacterAnimationData::GettingUpOnBackClip)
        .Field("HitAnimationClip", &CharacterAnimationData::HitAnimationClip)
        .Field("DeadAnimationClip", &CharacterAnimationData::DeadAnimationClip)
        .Field("HijackClip", &CharacterAnimationData::HijackClip)
        .Field("Profiles", &CharacterAnimationData::Profiles)
        .Field("ArgueClip", &CharacterAnimationData::ArgueClip);
}

// The first profile of the type wins, so a later duplicate is never returned. Null means the
// character has no profile for that vehicle type, and callers must check for it. The pointer leads
// into Profiles and lasts only while that list is unchanged.
const VehicleAnimationProfile* CharacterAnimationData::GetProfile(VehicleType type) const {
    for (const auto& p : Profiles)
        if (p.Type == type) return &p;
    return nullptr;
}

GT_DEFINE_TYPE(BaseWeaponAnimationData, "BaseWeaponAnimationData") {
    t.Field("MovementOverrideClips", &BaseWeaponAnimationData::MovementOverrideClips)
        .Field("AttackClips", &BaseWeaponAnimationData::AttackClips)
        .Field("RechargeClip", &BaseWeaponAnimationData::RechargeClip)
        .Field("SprintClip", &BaseWeaponAnimationData::SprintClip);
}

void BaseWeaponAnimationData::OnLoaded() {
    // Forces exactly SIZE entries whatever was loaded: a shorter list is padded with default
    // entries and a longer one loses its tail. Any index from 0 to SIZE - 1 is then in range,
    // though a padded entry holds no loaded clip.
    AttackClips.resize(SIZE);
}

GT_DEFINE_TYPE(MeleeAnimationData, "MeleeAnimationData") {
    t.Field("AimIdleClip", &MeleeAnimationData::AimIdleClip);
}

GT_DEFINE_TYPE(WeaponAnimationData, "WeaponAnimationData") {
    t.Field("AimIdleClip", &WeaponAnimationData::AimIdleClip).Field("AimClip", &WeaponAnimationData::AimClip);
}
