/*
 * Sends a police car after the local player when that player steals a vehicle. OnVehicleTheft
 * filters the event, and Dispatch picks a lane start, places the car there and aims it at the
 * player. When the car reports reaching its target, OnArrived puts the officer on foot beside it
 * and empties the driver's seat. One car and one officer are created on first need and reused, and
 * arrived_ tells a chase under way from a finished one.
 */
#include "game/npc/InterimPoliceDispatcher.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/NPCGraphicData.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/DrivingAvatarBake.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(InterimPoliceDispatcher, "InterimPoliceDispatcher") {
    t.Field("policeCar", &InterimPoliceDispatcher::policeCar)
        .Field("officerLook", &InterimPoliceDispatcher::officerLook)
        .Field("officerTemplate", &InterimPoliceDispatcher::officerTemplate)
        .Field("lanes", &InterimPoliceDispatcher::lanes)
        .Field("minSpawnDistance", &InterimPoliceDispatcher::minSpawnDistance);
}

namespace {
// DrivingAvatarBake.cpp assigns the same hook with the same body. The order of static
// initialisation between files is unspecified, so the two must stay identical for the result not
// to depend on it.
[[maybe_unused]] const bool kDrivingAvatarInstalled = [] {
    AIAutoDrive::InitDrivingAvatar = [](engine::GameObject& car) {
        if (DrivingAvatarBake* bake = car.GetComponentInChildren<DrivingAvatarBake>()) bake->Init();
    };
    return true;
}();

Character* LocalCharacter() {
    EntityManager* registry = EntityManager::Instance();
    return registry ? registry->LocalCharacter() : nullptr;
}

// Tests a single point, with the screen edges counted as in view. A point behind the camera has z
// at or below 0 and is out of view; without a camera nothing counts as seen.
bool InView(const engine::Camera* camera, const glm::vec3& p) {
    if (!camera) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(p);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

engine::Value Vec(const glm::vec3& p) {
    engine::Value a = engine::Value::MakeArray();
    for (int i = 0; i < 3; ++i) a.Push(engine::Value(static_cast<double>(p[i])));
    return a;
}
}  // namespace

// A failed graph load still leaves the event subscribed, but Dispatch then returns false each
// time. Both trace values are empty until a car exists, and the position is also empty while the
// car is inactive.
void InterimPoliceDispatcher::Start() {
    std::string error;
    graphLoaded_ = graph_.Load(lanes, error);
    if (!graphLoaded_) GT_CLOG_ERROR(error << "; no police car will be sent");
    GameWorldEvent::OnVehicleTheftEvent.Add(this, &InterimPoliceDispatcher::OnVehicleTheft);
    FrameTrace::AddValue("policeCar", [this] {
        const AIAutoDrive* car = car_.Get();
        return car && car->GetGameObject().ActiveInHierarchy() ? Vec(car->GetTransform().GetPosition()) : engine::Value();
    });
    FrameTrace::AddValue("policeArrived", [this] { return car_ ? engine::Value(arrived_) : engine::Value(); });
}

void InterimPoliceDispatcher::OnDestroy() {
    GameWorldEvent::OnVehicleTheftEvent.Remove(this, &InterimPoliceDispatcher::OnVehicleTheft);
    // The trace callbacks capture this, so they must be gone before the component is.
    FrameTrace::RemoveValue("policeCar");
    FrameTrace::RemoveValue("policeArrived");
}

void InterimPoliceDispatcher::OnVehicleTheft(int, int thiefId) {
    Character* player = LocalCharacter();
    // Thefts by other characters are ignored.
    if (!player || player->id != thiefId) return;
    // One car at a time: a chase under way is not restarted.
    if (car_ && car_->GetGameObject().ActiveSelf() && !arrived_) return;
    Dispatch();
}

// Creates the officer on the first call and returns the same one while it exists. The Character is
// initialised before its traffic driver. Null means the template was unusable, and Dispatch then
// still sends the car, without an officer.
NPCTrafficDriver* InterimPoliceDispatcher::Officer() {
    if (NPCTrafficDriver* officer = officer_.Get()) return officer;
    engine::GameObject* made = engine::Instantiate(officerTemplate, GetTransform().GetPosition(), glm::quat(1, 0, 0, 0),
                                                   nullptr, true);
    NPCTrafficDriver* driver = made ? made->GetComponent<NPCTrafficDriver>() : nullptr;
    if (!driver) {
        GT_CLOG_ERROR("officer template " << officerTemplate.address << " has no NPCTrafficDriver");
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    if (Character* character = made->GetComponent<Character>()) character->Initialize();
    driver->Initialize();
    officer_ = driver;
    return driver;
}

// Returns true once the car is on its way, and false without a player, a loaded graph, a suitable
// lane start or a usable car template.
bool InterimPoliceDispatcher::Dispatch() {
    Character* player = LocalCharacter();
    if (!player || !graphLoaded_) return false;
    const glm::vec3 target = player->GetTransform().GetPosition();
    const engine::Camera* camera = engine::Camera::Main();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < graph_.Count(); ++i) {
        const engine::LaneGraph::Segment& s = graph_.At(i);
        if (s.kind != engine::LaneGraph::Kind::Lane) continue;
        // Only the first point of a lane is considered, so a Lane segment must have at least one.
        const glm::vec3 p = s.points.front();
        const float d = glm::distance(p, target);
        // Keeps the nearest start that is far enough away and out of view. With a minimum of 60
        // and hidden starts at 40, 90 and 75, 40 is too close, 90 is taken, then 75 replaces it.
        // InView comes last, so starts already ruled out by distance skip the projection.
        if (d < minSpawnDistance || (best >= 0 && d >= bestDistance) || InView(camera, p)) continue;
        best = i;
        bestDistance = d;
    }
    GT_CFAIL_IF_V(best < 0, false, "no lane start " << minSpawnDistance << " m away and out of view");
    glm::vec3 position, tangent;
    graph_.Sample(best, 0, position, tangent);
    // Turns the car to face along the lane at its starting point.
    const glm::quat rotation = engine::math::LookRotation(tangent);

    AIAutoDrive* drive = car_.Get();
    if (!drive) {
        engine::GameObject* made = engine::Instantiate(policeCar, position, rotation, nullptr, true);
        drive = made ? made->GetComponent<AIAutoDrive>() : nullptr;
        if (!drive) {
            GT_CLOG_ERROR("police car template " << policeCar.address << " has no AIAutoDrive");
            if (made) engine::World::Destroy(made);
            return false;
        }
        car_ = drive;
    } else {
        // Back to the pool, then out again from the new place.
        drive->GetGameObject().SetActive(false);
        // The car is reset and moved while inactive and switched on last, so it wakes at the new
        // place with its old run cleared.
        drive->ResetAutoDrive();
        drive->GetTransform().SetPositionAndRotation(position, rotation);
        if (auto* rb = drive->GetComponent<engine::Rigidbody>()) {
            // Without this the body would carry the speed of its last chase into the new one.
            rb->SetVelocity(glm::vec3(0));
            rb->SetAngularVelocity(glm::vec3(0));
        }
        if (auto* health = drive->GetComponent<VehicleHealth>()) health->ResetHealth();
        drive->GetGameObject().SetActive(true);
    }
    // Marks the chase as running, which makes OnVehicleTheft ignore further thefts until
    // OnArrived.
    arrived_ = false;
    NPCTrafficDriver* officer = Officer();
    drive->SetTarget(player);
    drive->SetOnFirstTimeReachedTarget([this] { OnArrived(); });
    if (officer && officerLook) {
        officer->SetIsDriving(false);
        drive->SetDriver(officerLook.get(), officer);
    }
    GT_CLOG_INFO("police car sent from " << position.x << ", " << position.z << ", " << bestDistance
                                         << " m from the player");
    return true;
}

// arrived_ is set before the seat check, so a later theft can send the car again even if it has no
// seat to empty.
void InterimPoliceDispatcher::OnArrived() {
    arrived_ = true;
    AIAutoDrive* drive = car_.Get();
    VehicleInteractive* seat = drive ? drive->vehicleInteractive.Get() : nullptr;
    if (!seat) return;
    std::vector<engine::Transform*> points;
    drive->GetSpawnPoints(points);
    if (NPCTrafficDriver* officer = officer_.Get()) {
        officer->SetIsDriving(false);
        engine::GameObject& body = officer->GetGameObject();
        // Without a spawn point the officer is activated where he already stands.
        if (!points.empty() && points[0]) body.GetTransform().SetPosition(points[0]->GetPosition());
        // On-foot control is selected before the body is activated, so he does not appear under
        // another control mode.
        if (Character* c = officer->character.Get()) c->SetControlComponent(Character::kOnFoot);
        body.SetActive(true);
    }
    // All three driver fields are cleared together, so that the seat no longer refers to the
    // officer who has left it.
    seat->_driverId = -1;
    seat->_driverEntity = nullptr;
    seat->_interactiveDriver = nullptr;
    GT_CLOG_INFO("police car arrived " << glm::distance(seat->GetTransform().GetPosition(),
                                                        LocalCharacter() ? LocalCharacter()->GetTransform().GetPosition()
                                                                         : glm::vec3(0))
                                       << " m from the player");
}
