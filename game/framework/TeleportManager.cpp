#include "game/framework/TeleportManager.h"

#include <algorithm>

#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(TeleportManager, "TeleportManager") {}

TeleportManager* TeleportManager::Instance() {
    return engine::SceneSingleton<TeleportManager>::Instance();
}

void TeleportManager::AddSceneLoading(const std::string& scene) {
    if (std::find(scenesAddLoading.begin(), scenesAddLoading.end(), scene) == scenesAddLoading.end())
        scenesAddLoading.push_back(scene);
}

void TeleportManager::RemoveSceneLoading(const std::string& scene) {
    auto it = std::find(scenesAddLoading.begin(), scenesAddLoading.end(), scene);
    if (it != scenesAddLoading.end()) scenesAddLoading.erase(it);
}
