/*
 * Plays a whole police chase, from the theft of a traffic car to the player driving off in the
 * police car. The car's position and arrival are read from the frame trace, while the dispatcher
 * gives access to the vehicle itself for its seat and driver. The steps build on each other:
 * traffic has to be running before a car can be stolen, the theft brings the police car out, and
 * only its arrival leaves the driver's seat free to take.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Camera.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/npc/InterimPoliceDispatcher.h"
#include "game/player/FrameTrace.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/TrafficVehicleAI.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"
#include "tests/support/TraceFrame.h"

namespace {

using engine::TouchControls;
using engine::TrafficSystem;

class PoliceChase : public gridtown::testing::BootToCity {
protected:
    // Holds the key for exactly one frame, so the game sees one press and the key is up again
    // before the next step.
    void Tap(const char* key) {
        TouchControls::PressKey(key);
        StepFrames(1);
        TouchControls::ReleaseKey(key);
    }
    // The police car's position from the frame trace, while one is out.
    std::optional<glm::vec3> PoliceCar() {
        const engine::Value v = FrameTrace::Sample(World());
        const engine::Value* p = v.Find("policeCar");
        if (!p || !p->IsArray()) return std::nullopt;
        return glm::vec3(p->At(0).AsDouble(), p->At(1).AsDouble(), p->At(2).AsDouble());
    }
    // A missing entry or one that is not a boolean reads as not arrived, so the chase loop keeps
    // waiting until its frame limit.
    bool PoliceArrived() {
        const engine::Value v = FrameTrace::Sample(World());
        const engine::Value* a = v.Find("policeArrived");
        return a && a->IsBool() && a->AsBool();
    }
    // Looks only at cars that are driving and still have an object, and returns null when there
    // are none.
    engine::GameObject* NearestTrafficCar() const {
        const TrafficSystem* traffic = TrafficSystem::Instance();
        const glm::vec3 me = Local()->GetTransform().GetPosition();
        engine::GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& car : traffic->Cars()) {
            if (car.state != TrafficSystem::CarState::Driving || !car.object) continue;
            const float d = glm::length(car.object->GetTransform().GetPosition() - me);
            if (d < bestDistance) {
                bestDistance = d;
                best = car.object.Get();
            }
        }
        return best;
    }
    // The stolen car stands in its lane and traffic queues behind it, which no police car gets
    // past (there is no stuck handling yet): the street near the player is kept clear.
    void ClearTrafficNearPlayer() {
        TrafficSystem* traffic = TrafficSystem::Instance();
        const glm::vec3 me = Local()->GetTransform().GetPosition();
        // The cars are gathered first and removed afterwards, so that nothing is taken out of the
        // traffic while its list is being walked.
        std::vector<engine::GameObject*> near;
        for (const auto& car : traffic->Cars())
            if (car.state == TrafficSystem::CarState::Driving && car.object &&
                glm::distance(car.object->GetTransform().GetPosition(), me) < 40)
                near.push_back(car.object.Get());
        for (engine::GameObject* car : near) traffic->RemoveVehicle(car);
    }
    // Puts the player on the seat's entry point, facing as it does, then waits 0.6 s so that he is
    // standing there before a key is pressed.
    void StandAtDoor(const VehicleInteractive& seat) {
        const engine::Transform* door = seat.EnterPos.Get();
        Local()->MoveController()->SetPositionAndRotation(door->GetPosition(), door->GetRotation());
        StepSeconds(0.6f);
    }
};

// The player hijacks a traffic car; a police car comes from out of view, chases him along the
// streets, stops short of him, and he takes it without a hijack.
TEST_F(PoliceChase, HijackBringsAPoliceCarThatStopsShortAndCanBeTaken) {
    TrafficSystem* traffic = TrafficSystem::Instance();
    ASSERT_NE(traffic, nullptr);
    ASSERT_NE(World().FindObjectOfType<InterimPoliceDispatcher>(), nullptr);
    ASSERT_EQ(engine::Navigation::SurfaceCount(), 1);
    // Gives traffic up to 500 frames to reach ten cars. Falling short is no failure here; what
    // matters is that the search below finds a car.
    for (int i = 0; i < 500 && traffic->ActiveCount() < 10; ++i) StepFrames(1);
    engine::GameObject* car = NearestTrafficCar();
    ASSERT_NE(car, nullptr);
    // The car is halted before its door position is read, otherwise it would drive away from the
    // player during the wait.
    traffic->StopDriving(car);
    auto* seat = car->GetComponent<VehicleInteractive>();
    StandAtDoor(*seat);
    // Shows that no police car is out before the theft, so the one found below is its result.
    EXPECT_FALSE(PoliceCar());
    Tap("Interact");

    // Seated in the copy after the hijack; the police car is out from the theft on.
    std::optional<glm::vec3> first;
    // Steps only while nothing is found, so the distance and the view are judged on the very frame
    // the car is first seen.
    for (int i = 0; i < 50 && !first; ++i) {
        first = PoliceCar();
        if (!first) StepFrames(1);
    }
    ASSERT_TRUE(first) << "no police car after the theft";
    const glm::vec3 playerAtTheft = Local()->GetTransform().GetPosition();
    EXPECT_GE(glm::distance(*first, playerAtTheft), 120.0f);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // A point is in view when it lies in front of the camera and both viewport coordinates are
    // within 0 to 1. A point at (0.5, 0.5) with a negative z is behind the camera and passes.
    const glm::vec3 vp = camera->WorldToViewportPoint(*first);
    EXPECT_FALSE(vp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1) << "appeared in view";

    auto* dispatcher = World().FindObjectOfType<InterimPoliceDispatcher>();
    AIAutoDrive* police = dispatcher->Car();
    ASSERT_NE(police, nullptr);
    auto* policeSeat = police->GetComponent<VehicleInteractive>();
    EXPECT_TRUE(policeSeat->IsHavingDriver());

    // The chase, frame by frame: on the mesh, closing in, until it stops.
    float worstOffMesh = 0, closest = 1e9f;
    int frames = 0;
    for (; frames < 60 * 50 && !PoliceArrived(); ++frames) {
        // Repeated every 25 frames, starting with the first, because new traffic can drive up
        // during the chase.
        if (frames % 25 == 0) ClearTrafficNearPlayer();
        StepFrames(1);
        const std::optional<glm::vec3> p = PoliceCar();
        ASSERT_TRUE(p);
        glm::vec3 onMesh;
        // The sample is taken near the ground, whatever the car's own height, and the gap is
        // measured in x and z only. A car at (10, 20) whose nearest mesh point is (10.6, 20.8) is
        // 1.0 off, which is just allowed.
        const glm::vec3 ground(p->x, 0.1f, p->z);
        ASSERT_TRUE(engine::Navigation::SamplePosition(ground, 3, onMesh)) << p->x << "," << p->z;
        worstOffMesh = std::max(worstOffMesh, glm::length(glm::vec2(onMesh.x - p->x, onMesh.z - p->z)));
        closest = std::min(closest, glm::distance(*p, Local()->GetTransform().GetPosition()));
    }
    ASSERT_TRUE(PoliceArrived()) << "no arrival in 60 s; closest " << closest << " m";
    EXPECT_LE(worstOffMesh, 1.0f);
    // Kept for the later check that the car has not moved off, and read only after the arrival is
    // certain.
    const float stopDistance = glm::distance(*PoliceCar(), Local()->GetTransform().GetPosition());
    EXPECT_LE(stopDistance, TrafficVehicleAI::DistanceToStopInVehicle + 1);
    // The driver seen at the start has to be gone by now, which is why the player can get in
    // without a hijack.
    EXPECT_FALSE(policeSeat->IsHavingDriver());

    // It stays put; the player gets out and takes it without a hijack.
    StepSeconds(2);
    EXPECT_LE(glm::distance(*PoliceCar(), Local()->GetTransform().GetPosition()), stopDistance + 2);
    Tap("ExitVehicle");
    StepSeconds(3);
    // The player has to be out of the stolen car first, or the final check for CAR would prove
    // nothing.
    ASSERT_NE(gridtown::testing::TraceFrame::Read(World()).input, "CAR");
    StandAtDoor(*policeSeat);
    Tap("Interact");
    auto* entry = Local()->GetComponent<CharacterControlEntity>();
    ASSERT_NE(entry, nullptr);
    // Read straight after the key press, while the entry is still under way.
    EXPECT_FALSE(entry->HijackVehicle());
    StepSeconds(policeSeat->InteractTime() + 0.3f);
    const auto frame = gridtown::testing::TraceFrame::Read(World());
    EXPECT_EQ(frame.input, "CAR");
    // Matching the id proves that he sits in this police car and not in some other vehicle.
    EXPECT_EQ(frame.vehicleId, policeSeat->id);
}

}  // namespace
