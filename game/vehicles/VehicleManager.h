#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class CharacterControlEntity;

// A saved vehicle pose.
struct positionVehice {
    GT_RECORD(positionVehice)
public:
    glm::vec3 position{0};
    glm::vec3 eulerAngles{0};
};

// Keeps the driven vehicle's save point (where the drive began, moved once the car is far from
// it) and tows the car back there when the HUD's tow button asks.
class VehicleManager : public engine::Component {
    GT_TYPE(VehicleManager, engine::Component)
public:
    static constexpr float kMoveDistance = 50.0f;

    float timeCheck = 5;
    float currentTime = 0;
    positionVehice savePoint;
    bool inCar = false;

    static VehicleManager* Instance();

    // Forgets the current drive.
    void Release();
    // UIEvent::OnTowVehicle: the driven vehicle back on its save point.
    void OnTowVehicle();
    // One frame of the save point: `driving` when a vehicle input source is current, `vehicle`
    // the seat's object while the character sits in one.
    void UpdateSavePoint(float dt, bool driving, engine::GameObject* vehicle);
    // Puts the vehicle on the pose with its linear motion stopped (spin kept).
    static void Tow(engine::GameObject& vehicle, const positionVehice& pose);

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* DrivenVehicle();

    engine::Ref<CharacterControlEntity> characterControl_;
};
