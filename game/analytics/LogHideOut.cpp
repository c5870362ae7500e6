/*
 * Reports entering and leaving the hideout by listening for scene unloads. The first copy to wake
 * becomes the shared instance, survives scene loads and subscribes; later copies destroy
 * themselves before subscribing.
 */
#include "game/analytics/LogHideOut.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(LogHideOut::TeleportMapping, "LogHideOut.TeleportMapping") {
    t.Field("id", &LogHideOut::TeleportMapping::id).Field("mapId", &LogHideOut::TeleportMapping::mapId);
}
GT_DEFINE_TYPE(LogHideOut, "LogHideOut") {
    t.Field("maps", &LogHideOut::maps)
        .Field("mainMenuScene", &LogHideOut::mainMenuScene)
        .Field("IngameScene", &LogHideOut::IngameScene);
}

// The scene that holds it may load again (a second boot); each copy after the first would report
// every unload once more.
void LogHideOut::Awake() {
    if (LogHideOut* first = Instance(); first && first != this) {
        engine::World::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    engine::World::DontDestroyOnLoad(&GetGameObject());
    engine::World* world = engine::World::Current();
    GT_CFAIL_IF(!world, "no world to hear scene unloads from");
    world->Scenes().SceneUnloaded.Add(this, &LogHideOut::SceneUnloadCallback);
    listening_ = true;
}

void LogHideOut::OnDestroy() {
    // A rejected copy also gets here. It never set listening_ and is not the instance, so it
    // leaves the first copy's subscription and the shared reference alone.
    if (listening_)
        if (engine::World* world = engine::World::Current())
            world->Scenes().SceneUnloaded.Remove(this, &LogHideOut::SceneUnloadCallback);
    if (_instance.Get() == this) _instance.Reset();
}

void LogHideOut::SceneUnloadCallback(const std::string& scene) {
    // The name is that of the scene being left, so unloading IngameScene means entering. Other
    // scenes report nothing.
    if (scene == IngameScene)
        LogHideOutCallback(true);
    else if (scene == mainMenuScene)
        LogHideOutCallback(false);
}

void LogHideOut::LogHideOutCallback(bool isEnter) {
    GameActivityTracker::CallEvent(Activity_GameEvent_Teleport{Activity_GameEvent_Teleport::HIDEOUT, isEnter});
}
