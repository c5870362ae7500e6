#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "game/framework/AnimationData.h"

// One weapon. Its Id is the catalogue item id and the id of its saved ammunition.
class WeaponData : public engine::Asset {
    GT_TYPE(WeaponData, engine::Asset)
public:
    std::string Id;
    float DmgPerAttack = 0;
    float AtkRate = 0;
    float RechargeRate = 0;
    int MagSize = 0;
    int TotalAttack = 0;
    float AttackDistance = 0;
    // Instantiated under the character's weapon holder when taken in hand.
    engine::TemplateRef WeaponTemplate;
    glm::vec3 AimOffsetPose{0};
    glm::vec3 GenericOffsetAimPose{0};
    bool IsMelee = false;
    std::shared_ptr<BaseWeaponAnimationData> HumanoidAnimationData;
    std::shared_ptr<BaseWeaponAnimationData> FemaleHumanoidAnimationData;
    std::shared_ptr<BaseWeaponAnimationData> GenericAnimationData;
    std::shared_ptr<BaseWeaponAnimationData> FemaleGenericAnimationData;
    glm::vec3 GenericAimOffset{0};
    // The icon sprite's address.
    std::string IconRef;

    // The data for a rig kind and sex; female characters fall back on the male data of the rig.
    BaseWeaponAnimationData* AnimationDataFor(bool humanoid, bool female) const;
};

class WeaponDataLibrary : public engine::Asset {
    GT_TYPE(WeaponDataLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<WeaponData>> Data;
};
