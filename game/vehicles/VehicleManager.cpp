/*
 * Finds the vehicle the local character sits in on each frame and keeps one pose for it as the
 * place to be towed back to. UpdateSavePoint records that pose when a drive begins, then compares
 * it with the car's position each time the countdown runs out. The input source decides when a
 * drive ends, while the seat supplies the object. A tow request uses the same seat lookup, so it
 * does nothing when nobody is seated.
 */
#include "game/vehicles/VehicleManager.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/InputManager.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(positionVehice, "positionVehice") {
    t.Field("position", &positionVehice::position).Field("eulerAngles", &positionVehice::eulerAngles);
}

GT_DEFINE_TYPE(VehicleManager, "VehicleManager") {
    t.Field("timeCheck", &VehicleManager::timeCheck);
}

VehicleManager* VehicleManager::Instance() {
    return engine::SceneSingleton<VehicleManager>::Instance();
}

void VehicleManager::Start() {
    UIEvent::OnTowVehicle.AddOnce(this, &VehicleManager::OnTowVehicle);
    // A full countdown puts the first distance check a whole period after the drive begins.
    currentTime = timeCheck;
}

// The old savePoint may stay: with inCar cleared, the next drive overwrites it on its first frame.
void VehicleManager::Release() {
    inCar = false;
    currentTime = timeCheck;
}

engine::GameObject* VehicleManager::DrivenVehicle() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return nullptr;
    // Kept after the first successful lookup; an empty handle makes the next call search again.
    if (!characterControl_) characterControl_ = local->GetComponent<CharacterControlEntity>();
    CharacterControlEntity* control = characterControl_.Get();
    if (!control || !control->IsControlEntity()) return nullptr;
    IControlSeat* seat = control->currentCar();
    Entity* seatEntity = seat ? seat->SeatEntity() : nullptr;
    return seatEntity ? &seatEntity->GetGameObject() : nullptr;
}

void VehicleManager::Update() {
    EntityManager* registry = EntityManager::Instance();
    if (!registry || !registry->LocalCharacter()) return;
    InputManager* input = InputManager::Instance();
    IInput* current = input ? input->CurrentInput() : nullptr;
    // Having no current input counts as not driving, so losing the source also ends the drive.
    const bool driving = current && current->EntityType() != EntityInput::CHARACTER;
    UpdateSavePoint(engine::Time::DeltaTime(), driving, DrivenVehicle());
}

void VehicleManager::UpdateSavePoint(float dt, bool driving, engine::GameObject* vehicle) {
    if (!driving) {
        if (inCar) Release();
        return;
    }
    // Driving input without a seat object neither begins nor ends a drive, and the countdown
    // stands still.
    if (!vehicle) return;
    const engine::Transform& t = vehicle->GetTransform();
    if (!inCar) {
        inCar = true;
        savePoint = {t.GetPosition(), t.GetEulerAngles()};
    }
    // With a timeCheck of 5 and frames of 0.02 s, about 250 frames pass between checks. The refill
    // drops any overshoot.
    currentTime -= dt;
    if (currentTime > 0) return;
    // A period of 0 or less checks every frame.
    currentTime = timeCheck;
    // Measured in a straight line from the save point, not along the road: at exactly 50 the pose
    // stays, at 51 the current one replaces it.
    if (glm::distance(t.GetPosition(), savePoint.position) > kMoveDistance)
        savePoint = {t.GetPosition(), t.GetEulerAngles()};
}

void VehicleManager::OnTowVehicle() {
    if (engine::GameObject* vehicle = DrivenVehicle()) Tow(*vehicle, savePoint);
}

void VehicleManager::Tow(engine::GameObject& vehicle, const positionVehice& pose) {
    engine::Transform& t = vehicle.GetTransform();
    t.SetPosition(pose.position);
    t.SetEulerAngles(pose.eulerAngles);
    // Left alone, the body would carry its old speed on from the new position.
    if (engine::Rigidbody* body = vehicle.GetComponent<engine::Rigidbody>())
        body->SetVelocity(glm::vec3(0));
    else
        GT_LOG_WARNING("VehicleManager: '" << vehicle.GetName() << "' has no rigid body: towed without stopping it");
}
