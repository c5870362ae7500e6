/*
 * Puts pooled pedestrians behind the wheels of traffic cars. Once the pedestrian pool exists,
 * Update starts the engine's traffic system a single time and registers two trace values. For a
 * spawned vehicle, OnVehicleSpawnCallback chooses a skin, places its graphic on the seat and
 * reserves an inactive agent as the driver. The seat keeps the graphic and the avatar id, which
 * NPCTrafficDriver reads back when the driver is thrown out.
 */
#include "game/npc/TrafficPedestrianSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/pedestrians/PedestrianAgent.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(TrafficPedestrianSystem, "TrafficPedestrianSystem") {
    t.Field("pedestrianPool", &TrafficPedestrianSystem::pedestrianPool)
        .Field("pedestrianTemplate", &TrafficPedestrianSystem::pedestrianTemplate)
        .Field("legacyRagdollSystem", &TrafficPedestrianSystem::legacyRagdollSystem);
}

namespace {
// Runs during static initialization for its side effect: it installs the lookup through which
// other code reaches the seating interface. The lookup asks for the instance at call time, so it
// can be installed before any system exists.
[[maybe_unused]] const bool kSeatingInstalled = [] {
    ITrafficDriverSeating::Find = [] { return static_cast<ITrafficDriverSeating*>(TrafficPedestrianSystem::Instance()); };
    return true;
}();
}  // namespace

void TrafficPedestrianSystem::OnDestroy() {
    // Reset only if it still points here, so destroying an old system does not drop a newer one.
    if (instance_.Get() == this) instance_.Reset();
    FrameTrace::RemoveValue("traffic");
    FrameTrace::RemoveValue("trafficID");
}

// Drivers are pooled agents, so the cars wait for the pool: checked once per frame until then.
void TrafficPedestrianSystem::Update() {
    if (started_ || !PedestrianPoolingManager::Instance()) return;
    started_ = true;
    StartTraffic();
}

void TrafficPedestrianSystem::StartTraffic() {
    instance_ = this;
    trafficComponent_ = engine::TrafficSystem::Instance();
    if (engine::TrafficSystem* traffic = trafficComponent_.Get()) traffic->Initialize();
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

// Null entries are skipped and the first match wins. The pointer returned belongs to
// pedestrianPool; callers must not delete it.
NPCGraphicData* TrafficPedestrianSystem::GetPedestrianDataByAvatar(const std::string& avatar) const {
    for (const auto& skin : pedestrianPool)
        if (skin && skin->AvatarID == avatar) return skin.get();
    return nullptr;
}

void TrafficPedestrianSystem::OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) {
    VehicleInteractive* seat = vehicleInteractive;
    engine::Transform* sit = seat ? seat->SitPoint.Get() : nullptr;
    PedestrianPoolingManager* pool = PedestrianPoolingManager::Instance();
    // Leaves before anything is created, and keeps the random draw below from running on an empty
    // list.
    if (!sit || !pool || pedestrianPool.empty()) return;
    // With five skins the index is 0 to 4. The entry drawn may be null, which is checked only
    // after an assigned avatar has had its chance to replace it.
    const NPCGraphicData* skin =
        pedestrianPool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pedestrianPool.size())))].get();
    if (const std::string assigned = seat->AssignAvatar(); !assigned.empty()) {
        // Seating from a skin that is not there would leave the seat without a graphic and the
        // driver without a body: the random one stands in.
        if (const NPCGraphicData* wanted = GetPedestrianDataByAvatar(assigned))
            skin = wanted;
        else
            GT_CLOG_ERROR("vehicle '" << seat->GetGameObject().GetName() << "' assigns avatar '" << assigned
                                      << "', which pedestrianPool lacks; it gets '" << (skin ? skin->AvatarID : "")
                                      << "' instead");
    }
    if (!skin) return;
    engine::GameObject* graphic = skin->Graphic.Empty() ? nullptr : engine::Instantiate(skin->Graphic, sit, true);
    if (graphic) {
        // Position zero and the identity rotation (glm puts w first) set the graphic exactly on
        // the sit point.
        graphic->GetTransform().SetLocalPosition(glm::vec3(0));
        graphic->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    targetGraphic_ = graphic;
    PedestrianAgent* agent = pool->GetAvailableAgent(skin->RuntimeID);
    NPCTrafficDriver* driver = agent ? agent->GetComponent<NPCTrafficDriver>() : nullptr;
    if (!driver) {
        GT_CLOG_ERROR("the pool gave no agent with a traffic driver for '" << skin->AvatarID << "'");
        // Without a driver the graphic would stay in the seat with nobody to release it.
        if (graphic) engine::World::Destroy(graphic);
        return;
    }
    // The agent itself stays inactive while seated; the graphic on the sit point is what shows in
    // its place.
    agent->GetGameObject().SetActive(false);
    if (NPCRagdollAvatar* avatar = agent->GetComponent<NPCRagdollAvatar>()) avatar->RagdollID = skin->AvatarID;
    seat->SetDummySitPos(graphic);
    // OnReleaseDriver copies this id into the avatar's RagdollID and throws no body when it is
    // empty.
    seat->SetTargetAvatar(skin->AvatarID);
    // Comes last, so the seat already has its graphic and avatar id when it gets the driver.
    seat->SetDriver(driver);
}
