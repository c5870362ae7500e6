/*
 * Finds the scene's weapon table and answers id lookups from it by linear scan.
 */
#include "game/framework/items/DataManager.h"

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(DataManager, "DataManager") {
    t.Field("Library", &DataManager::Library);
}

DataManager* DataManager::Instance() {
    return engine::SceneSingleton<DataManager>::Instance();
}

// Null covers both a missing library and an unknown id. The library keeps ownership of the result.
WeaponData* DataManager::GetWeaponById(const std::string& id) const {
    if (!Library) return nullptr;
    for (const auto& w : Library->Data)
        if (w && w->Id == id) return w.get();
    return nullptr;
}
