// Travel's member of the frame trace:
//   "travel": {"building": the local character is inside a building (null without one),
//              "clearFlags": the main camera's clear flags, "interiors": interior scenes loaded,
//              "taxiList": the taxi destination list is shown, "offer": the fast-travel offer is
//              shown (each null without one)}
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/framework/CameraManager.h"
#include "game/framework/TeleportManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/travel/FastTravelEvent.h"
#include "game/framework/travel/TaxiUIController.h"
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
    const TaxiUIController* taxi = engine::SceneSingleton<TaxiUIController>::Instance();
    v.Set("taxiList", taxi && taxi->UI ? engine::Value(taxi->UI->ActiveInHierarchy()) : engine::Value());
    // The offer is hidden when closed, so it is looked up among inactive objects too.
    engine::World* world = engine::World::Current();
    const FastTravelEvent* offer = world ? FrameTrace::FindFirst<FastTravelEvent>(*world, true) : nullptr;
    v.Set("offer", offer ? engine::Value(offer->GetGameObject().ActiveInHierarchy()) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("travel", TravelValue), true);

}  // namespace
