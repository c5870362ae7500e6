#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

class WeaponData;

// One weapon as the range hands it to its shooter: the game's weapon data and how it sits.
class WeaponWholeData : public engine::Asset {
    GT_TYPE(WeaponWholeData, engine::Asset)
public:
    std::shared_ptr<WeaponData> weaponData;
    glm::vec3 DefaultPost{0.24f, 0, 0.029f};
    glm::vec3 DefaultRotation{6.18f, 82.63f, -90};
    glm::vec3 DefaultHeadConstraint{0};
    glm::vec3 DefaultAimOffset{-51, -24, 3};

    WeaponData* GetWeaponData() const { return weaponData.get(); }
    // The aim clip of its humanoid animation data; empty when it has none.
    std::string AimClip() const;
    // "field: why" for a weapon the shooter cannot hold; empty when usable.
    std::string Problem() const;
};
