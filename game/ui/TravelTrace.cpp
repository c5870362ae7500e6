// Travel's member of the frame trace:
//   "travel": {"building": the local character is inside a building (null without one),
//              "clearFlags": the main camera's clear flags, "interiors": interior scenes loaded}
#include "engine/core/Value.h"
#include "game/framework/CameraManager.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value TravelValue() {
    engine::Value v = engine::Value::MakeObject();
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    v.Set("building", local ? engine::Value(local->IsAtTheBuilding()) : engine::Value());
    CameraManager* camera = CameraManager::Instance();
    v.Set("clearFlags", camera ? engine::Value(static_cast<int>(camera->clearFlags)) : engine::Value());
    engine::Value interiors = engine::Value::MakeArray();
    if (TeleportManager* teleports = TeleportManager::Instance())
        for (const std::string& scene : teleports->scenesAddLoading) interiors.Push(scene);
    v.Set("interiors", std::move(interiors));
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("travel", TravelValue), true);

}  // namespace
