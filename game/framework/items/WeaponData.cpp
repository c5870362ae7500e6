/*
 * Names a weapon's content fields and picks the animation data that fits a character's rig and
 * sex.
 */
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(WeaponData, "WeaponData") {
    t.Field("Id", &WeaponData::Id)
        .Field("DmgPerAttack", &WeaponData::DmgPerAttack)
        .Field("AtkRate", &WeaponData::AtkRate)
        .Field("RechargeRate", &WeaponData::RechargeRate)
        .Field("MagSize", &WeaponData::MagSize)
        .Field("TotalAttack", &WeaponData::TotalAttack)
        .Field("AttackDistance", &WeaponData::AttackDistance)
        .Field("WeaponTemplate", &WeaponData::WeaponTemplate)
        .Field("AimOffsetPose", &WeaponData::AimOffsetPose)
        .Field("GenericOffsetAimPose", &WeaponData::GenericOffsetAimPose)
        .Field("IsMelee", &WeaponData::IsMelee)
        .Field("HumanoidAnimationData", &WeaponData::HumanoidAnimationData)
        .Field("FemaleHumanoidAnimationData", &WeaponData::FemaleHumanoidAnimationData)
        .Field("GenericAnimationData", &WeaponData::GenericAnimationData)
        .Field("FemaleGenericAnimationData", &WeaponData::FemaleGenericAnimationData)
        .Field("GenericAimOffset", &WeaponData::GenericAimOffset)
        .Field("IconRef", &WeaponData::IconRef);
}

// The rig is settled first and the sex only within it, so a humanoid never receives generic data.
// For example, humanoid and female without FemaleHumanoidAnimationData gives
// HumanoidAnimationData. The result is null if that is missing too, and a male character never
// falls back on female data.
BaseWeaponAnimationData* WeaponData::AnimationDataFor(bool humanoid, bool female) const {
    const auto& male = humanoid ? HumanoidAnimationData : GenericAnimationData;
    const auto& fem = humanoid ? FemaleHumanoidAnimationData : FemaleGenericAnimationData;
    // && binds tighter than ?:, so the female data is taken only when it is both asked for and
    // present.
    return female && fem ? fem.get() : male.get();
}

GT_DEFINE_TYPE(WeaponDataLibrary, "WeaponDataLibrary") {
    t.Field("Data", &WeaponDataLibrary::Data);
}
