#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/framework/items/WeaponData.h"

// Looks weapon data up by id.
class DataManager : public engine::Component {
    GT_TYPE(DataManager, engine::Component)
public:
    std::shared_ptr<WeaponDataLibrary> Library;

    static DataManager* Instance();
    // The first weapon of the library with that id (exact match), or null.
    WeaponData* GetWeaponById(const std::string& id) const;
};
