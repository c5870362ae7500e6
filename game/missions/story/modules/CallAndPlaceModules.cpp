/*
 * Sets up the player and a vehicle for a mission's start. The placer's Start moves the player to
 * its own transform, or moves the car when the player sits in one. CallVehicleOnStart waits for
 * its first Update, then has CallVehicleController spawn a vehicle ahead of the player and may
 * seat the player in it. Both take the player from StoryService and ask Driving first, because a
 * seated player must not be handled as one on foot.
 */
#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/CallVehicleController.h"
#include "game/missions/story/modules/CallVehicleOnStart.h"
#include "game/missions/story/modules/SetPlayerPositionStartController.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleSeatLink.h"

GT_DEFINE_TYPE(CallVehicleController, "CallVehicleController") {
    t.Field("range", &CallVehicleController::range)
        .Field("VehicleObject", &CallVehicleController::VehicleObject)
        .Field("player", &CallVehicleController::player);
}
GT_DEFINE_TYPE(SetPlayerPositionStartController, "SetPlayerPositionStartController") {}
GT_DEFINE_TYPE(CallVehicleOnStart, "CallVehicleOnStart") {
    t.Field("_callVehicleController", &CallVehicleOnStart::_callVehicleController)
        .Field("seatPlayer", &CallVehicleOnStart::seatPlayer);
}

namespace {
// Also false without a service or a player, so those cases take the on-foot path and meet its null
// checks.
bool Driving(const MissionSystem* service) {
    const CharacterControlEntity* control = StoryService::PlayerControl(service);
    return control && control->IsControlEntity();
}
}  // namespace

// The direction is normalized here, so its length does not stretch the range. For a player at (10,
// 0, 5) with forward (0, 0, 1) and range 4, the result is (10, 3, 9).
glm::vec3 CallVehicleController::SpawnPosition(const glm::vec3& at, const glm::vec3& forward, float range) {
    return at + glm::vec3(0, kAbove, 0) + engine::math::Normalize(forward) * range;
}

engine::GameObject* CallVehicleController::CallVehicle() {
    engine::Transform* who = player.Get();
    // An assigned player wins; the service's player is only the fallback and stays null when there
    // is no service.
    if (!who) who = StoryService::Find() ? StoryService::Find()->player() : nullptr;
    GT_CFAIL_IF_V(!who, nullptr, "no player to call a vehicle for");
    GT_CFAIL_IF_V(VehicleObject.address.empty(), nullptr, "no vehicle template");
    // A zero forward adds no offset and keeps the template's heading.
    const glm::vec3 forward = engine::math::Normalize(who->Forward());
    const glm::vec3 at = SpawnPosition(who->GetPosition(), forward, range);
    engine::GameObject* vehicle = engine::Instantiate(VehicleObject, at, engine::math::LookRotation(forward));
    // The null is passed on, and the caller tests it before it tries to seat anyone.
    if (!vehicle) return nullptr;
    if (auto* health = vehicle->GetComponentInChildren<VehicleHealth>(true)) health->ResetHealth();
    GT_CLOG_INFO("Spawn vehicle");
    return vehicle;
}

void SetPlayerPositionStartController::Start() {
    MissionSystem* service = StoryService::Find();
    Character* character = StoryService::PlayerCharacter(service);
    GT_CFAIL_IF(!character, "no story player to place");
    const glm::vec3 at = GetTransform().GetPosition();
    const glm::quat facing = GetTransform().GetRotation();
    // Driving is true only with a non-null control, so the PlayerControl result can be
    // dereferenced inside this branch.
    if (Driving(service)) {
        // A seated player rides along: the car is what moves.
        if (Entity* seat = StoryService::PlayerControl(service)->CurrentSeatEntity()) {
            engine::GameObject& car = seat->GetGameObject();
            car.GetTransform().SetPositionAndRotation(at, facing);
            // Without this the car would carry its old speed along and roll away from the start
            // point.
            if (auto* body = car.GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0));
        }
        // Leaves even when no seat entity was found, so the character is not moved on its own
        // while it controls something.
        return;
    }
    // Only one of the two is written: the movement controller when the character has one, the bare
    // transform otherwise.
    if (CharacterController* motor = character->MoveController())
        motor->SetPositionAndRotation(at, facing);
    else
        character->GetTransform().SetPositionAndRotation(at, facing);
}

void CallVehicleOnStart::Update() {
    if (done_) return;
    // Set before the checks below, so a skipped or failed call is not tried again and later ticks
    // cannot spawn a second vehicle.
    done_ = true;
    MissionSystem* service = StoryService::Find();
    if (Driving(service)) {
        GT_CLOG_INFO("the player drives already; no vehicle called");
        return;
    }
    CallVehicleController* caller = _callVehicleController.Get();
    GT_CFAIL_IF(!caller, "no vehicle caller");
    engine::GameObject* vehicle = caller->CallVehicle();
    // With seatPlayer off the work ends here and the new vehicle is left standing ahead of the
    // player.
    if (!vehicle || !seatPlayer) return;
    auto* seat = vehicle->GetComponent<VehicleInteractive>();
    CharacterControlEntity* control = StoryService::PlayerControl(service);
    GT_CFAIL_IF(!seat || !control, "the called vehicle has no seat, or there is no player to seat");
    PresetDriver(*seat, *control);
}
