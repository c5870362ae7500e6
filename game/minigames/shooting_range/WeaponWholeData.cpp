/*
 * Registers the range's weapon data and finds the aim clip in it; Problem relies on that search to
 * refuse a weapon without one.
 */
#include "game/minigames/shooting_range/WeaponWholeData.h"

#include "game/framework/AnimationData.h"
#include "game/framework/items/WeaponData.h"

GT_DEFINE_TYPE(WeaponWholeData, "WeaponWholeData") {
    t.Field("WeaponData", &WeaponWholeData::weaponData)
        .Field("DefaultPost", &WeaponWholeData::DefaultPost)
        .Field("DefaultRotation", &WeaponWholeData::DefaultRotation)
        .Field("DefaultHeadConstraint", &WeaponWholeData::DefaultHeadConstraint)
        .Field("DefaultAimOffset", &WeaponWholeData::DefaultAimOffset);
}

std::string WeaponWholeData::AimClip() const {
    // The cast gives null for another kind of animation data as well as for none, and both lead to
    // an empty name.
    auto* anim = weaponData ? dynamic_cast<WeaponAnimationData*>(weaponData->HumanoidAnimationData.get()) : nullptr;
    return anim ? anim->AimClip : std::string();
}

std::string WeaponWholeData::Problem() const {
    // This test must come first, because the next one reads through weaponData.
    if (!weaponData) return "WeaponData: missing";
    if (weaponData->WeaponTemplate.Empty()) return "WeaponData.WeaponTemplate: no model";
    if (AimClip().empty()) return "WeaponData.HumanoidAnimationData: no aim clip";
    return {};
}
