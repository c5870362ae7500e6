#include "game/npc/TrafficPedestrianSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/player/FrameTrace.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(TrafficPedestrianSystem, "TrafficPedestrianSystem") {
    t.Field("pedestrianPool", &TrafficPedestrianSystem::pedestrianPool)
        .Field("pedestrianTemplate", &TrafficPedestrianSystem::pedestrianTemplate);
}

namespace {
[[maybe_unused]] const bool kSeatingInstalled = [] {
    ITrafficDriverSeating::Find = [] { return static_cast<ITrafficDriverSeating*>(TrafficPedestrianSystem::Instance()); };
    return true;
}();
}  // namespace

void TrafficPedestrianSystem::OnDestroy() {
    FrameTrace::RemoveValue("traffic");
    FrameTrace::RemoveValue("trafficID");
}

void TrafficPedestrianSystem::Start() {
    if (engine::TrafficSystem* traffic = engine::TrafficSystem::Instance()) traffic->Initialize();
    // The tape shows the cars in traffic and the traffic model of the player's seat.
    FrameTrace::AddValue("traffic", [] {
        const engine::TrafficSystem* traffic = engine::TrafficSystem::Instance();
        return traffic ? engine::Value(traffic->ActiveCount()) : engine::Value();
    });
    FrameTrace::AddValue("trafficID", [] {
        EntityManager* registry = EntityManager::Instance();
        Character* character = registry ? registry->LocalCharacter() : nullptr;
        auto* entry = character ? character->GetComponent<CharacterControlEntity>() : nullptr;
        IControlSeat* seat = entry ? entry->currentCar() : nullptr;
        auto* vehicle = seat ? dynamic_cast<VehicleInteractive*>(seat->SeatEntity()) : nullptr;
        return vehicle && !vehicle->TrafficID().empty() ? engine::Value(vehicle->TrafficID()) : engine::Value();
    });
}

NPCTrafficDriver* TrafficPedestrianSystem::TakeFreePedestrian(const engine::GameObject& near) {
    for (const auto& p : pedestrians_) {
        NPCTrafficDriver* driver = p.Get();
        if (driver && !driver->GetGameObject().ActiveSelf() && !driver->IsDriving()) return driver;
    }
    engine::GameObject* made = engine::Instantiate(pedestrianTemplate, near.GetTransform().GetPosition(),
                                                   near.GetTransform().GetRotation(), nullptr, true);
    NPCTrafficDriver* driver = made ? made->GetComponent<NPCTrafficDriver>() : nullptr;
    if (!driver) {
        GT_LOG_ERROR("TrafficPedestrianSystem: pedestrian template " << pedestrianTemplate.address
                                                                    << " has no NPCTrafficDriver");
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    // Registered, so a seat can find the driver by id.
    if (Character* character = made->GetComponent<Character>()) character->Initialize();
    driver->Initialize();
    pedestrians_.emplace_back(driver);
    return driver;
}

void TrafficPedestrianSystem::OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) {
    VehicleInteractive* seat = vehicleInteractive;
    engine::Transform* sit = seat ? seat->SitPoint.Get() : nullptr;
    if (!sit || pedestrianPool.empty()) return;
    const NPCGraphicData* entry =
        pedestrianPool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pedestrianPool.size())))].get();
    if (!entry) return;
    const NPCGraphicData* look = entry;
    if (const std::string assigned = seat->AssignAvatar(); !assigned.empty())
        for (const auto& candidate : pedestrianPool)
            if (candidate && candidate->AvatarID == assigned) {
                look = candidate.get();
                break;
            }
    engine::GameObject* graphic = look->Graphic.Empty()
                                      ? nullptr
                                      : engine::Instantiate(look->Graphic, sit->GetPosition(), sit->GetRotation(), sit, true);
    NPCTrafficDriver* driver = TakeFreePedestrian(seat->GetGameObject());
    if (!driver) {
        if (graphic) engine::World::Destroy(graphic);
        return;
    }
    driver->GetGameObject().SetActive(false);
    if (NPCRagdollAvatar* avatar = driver->activator.Get()) avatar->RagdollID = entry->AvatarID;
    seat->SetTargetAvatar(entry->AvatarID);
    seat->SetDummySitPos(graphic);
    seat->SetDriver(driver);
}
