/*
 * Copies the library's entries at start, creates a door for each one marked isLoadScene, and
 * afterwards answers lookups by id. It also keeps a list of scene names that callers add and
 * remove. Entries are shared with the library and the doors, not cloned, so a change to one is
 * seen by all of them.
 */
#include "game/framework/TeleportManager.h"

#include <algorithm>
#include <set>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportInteractive.h"
#include "game/framework/TeleportLibrary.h"

GT_DEFINE_TYPE(TeleportManager, "TeleportManager") {
    t.Field("teleportLibrary", &TeleportManager::teleportLibrary)
        .Field("teleportInteractive", &TeleportManager::teleportInteractive);
}

TeleportManager* TeleportManager::Instance() {
    return engine::SceneSingleton<TeleportManager>::Instance();
}

void TeleportManager::Start() {
    if (!teleportLibrary) {
        GT_CLOG_ERROR("no teleport library; no doors and no fast-travel entries");
        return;
    }
    std::set<std::string> seen;
    for (const std::shared_ptr<TeleportData>& data : teleportLibrary->datas) {
        // Nulls are dropped here, so the loops over datas elsewhere can use each entry without a
        // test.
        if (!data) continue;
        // Lookups take the first entry of an id; a later one could only mislead.
        if (!seen.insert(data->id).second)
            GT_CLOG_WARNING("teleport id '" << data->id << "' repeats in " << data->Address()
                                            << "; the first entry wins");
        datas.push_back(data);
    }
    // An entry with a repeated id is still in the list, so it gets its own door if marked; only
    // the lookup by id passes it over.
    for (const std::shared_ptr<TeleportData>& data : datas) {
        if (!data->isLoadScene) continue;
        engine::GameObject* go = engine::Instantiate(teleportInteractive, &GetTransform());
        TeleportInteractive* door = go ? go->GetComponent<TeleportInteractive>() : nullptr;
        if (!door) {
            GT_CLOG_ERROR("the door template has no TeleportInteractive; no door for '" << data->id << "'");
            // The object already exists in the scene at this point and would stay there as a door
            // that does nothing.
            if (go) engine::World::Destroy(go);
            continue;
        }
        door->Init(data);
        listTeleports.emplace_back(door);
    }
}

// Scans in library order and stops at the first match. On a miss teleport is set to null, so a
// value the caller had in it is lost.
bool TeleportManager::TryGetTeleprortDataById(const std::string& id, std::shared_ptr<TeleportData>& teleport) const {
    for (const std::shared_ptr<TeleportData>& data : datas)
        if (data->id == id) {
            teleport = data;
            return true;
        }
    teleport = nullptr;
    return false;
}

// Names are kept once and not counted: after adding the same scene twice, a single removal clears
// it.
void TeleportManager::AddSceneLoading(const std::string& scene) {
    if (std::find(scenesAddLoading.begin(), scenesAddLoading.end(), scene) == scenesAddLoading.end())
        scenesAddLoading.push_back(scene);
}

// Removing a name that is not listed does nothing.
void TeleportManager::RemoveSceneLoading(const std::string& scene) {
    auto it = std::find(scenesAddLoading.begin(), scenesAddLoading.end(), scene);
    if (it != scenesAddLoading.end()) scenesAddLoading.erase(it);
}
