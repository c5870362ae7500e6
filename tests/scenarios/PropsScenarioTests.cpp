#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficSystem.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/render/Camera.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/props/DestructibleObjectSpawner.h"
#include "game/world/props/HardObject.h"
#include "game/world/props/HydrantBroken.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/TutorialSeed.h"
#include "tests/support/WorldFixture.h"
#include "tools/citygen/CityLayout.h"

namespace {

using engine::TouchControls;

// The real boot into the city, then the parked car by the spawn is driven into the hydrant beside
// it, away beyond the far band and back after the hydrant's respawn time.
class PropsInTheCity : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        gridtown::testing::SeedTutorialRecord(true, true);  // free play, not the first run's tutorial
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        for (int frame = 0; frame < 600 && !Local(); ++frame) StepFrames(1);
        ASSERT_NE(Local(), nullptr) << "no player after the boot";
        // The drive up the street and back needs it clear of traffic.
        if (engine::TrafficSystem* traffic = engine::TrafficSystem::Instance()) {
            traffic->count = 0;
            for (const auto& car : traffic->Cars()) traffic->RemoveVehicle(car.object.Get());
        }
        StepSeconds(1.0f);
        spawner = World().FindObjectOfType<DestructibleObjectSpawner>();
        ASSERT_NE(spawner, nullptr) << "no prop spawner in the city";
        const glm::vec3 place(citygen::kSpawnHydrantX, citygen::CityLayout::kKerbHeight, citygen::kSpawnHydrantZ);
        for (int i = 0; i < spawner->count; ++i)
            if (glm::distance(spawner->elements[i].position, place) < 0.05f) element = i;
        ASSERT_GE(element, 0) << "no hydrant beside the parked car";
    }
    void TearDown() override {
        for (const char* axis : {"Horizontal", "Vertical", "Throttle", "Steering", "Brake", "Handbrake"}) TouchControls::SetAxis(axis, 0);
        TouchControls::ReleaseKey("Interact");
        WorldFixture::TearDown();
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    HardObject* Hydrant() const { return dynamic_cast<HardObject*>(spawner->elements[element].dObject.Get()); }

    struct Frame {
        float time = 0;
        glm::vec3 car{0};
        bool standing = false;  // a whole hydrant at the place
        bool water = false;
        float cameraDistance = 0;
    };
    // Steers toward x = laneX a few metres ahead (or behind when reversing), one frame.
    Frame Drive(float throttle, float laneX, float time) {
        const engine::Transform& car = carObject->GetTransform();
        const glm::vec3 pos = car.GetPosition(), fwd = car.Forward();
        const glm::vec3 axis = throttle >= 0 ? fwd : -fwd;
        const glm::vec3 aim = glm::vec3(laneX, pos.y, pos.z + (axis.z >= 0 ? 8.0f : -8.0f)) - pos;
        const float cross = axis.z * aim.x - axis.x * aim.z, dot = axis.x * aim.x + axis.z * aim.z;
        // Reversing swings the tail against the wheels.
        const float steer = 2.0f * std::atan2(cross, dot) * (throttle >= 0 ? 1.0f : -1.0f);
        TouchControls::SetAxis("Steering", std::clamp(steer, -1.0f, 1.0f));
        // The brake pedal reverses a stopped car.
        TouchControls::SetAxis("Throttle", std::max(throttle, 0.0f));
        TouchControls::SetAxis("Brake", std::max(-throttle, 0.0f));
        StepFrames(1);
        Frame f;
        f.time = time;
        f.car = car.GetPosition();
        HardObject* h = Hydrant();
        f.standing = h && h->IsAlive() && h->colliders[0]->IsEnabled();
        if (h)
            if (auto* visual = h->GetComponent<HydrantBroken>(); visual && visual->waterFx)
                f.water = visual->waterFx->IsActive();
        f.cameraDistance = glm::distance(spawner->defaultCamera->GetTransform().GetPosition(), spawner->elements[element].position);
        return f;
    }

    DestructibleObjectSpawner* spawner = nullptr;
    int element = -1;
    engine::GameObject* carObject = nullptr;
};

TEST_F(PropsInTheCity, DrivingIntoTheHydrantBreaksItAndItIsBackAfterLeavingAndReturning) {
    ASSERT_NE(Hydrant(), nullptr) << "the hydrant stands when the player arrives";
    // Walk to the parked car across the street and get in, as the sample tape does.
    TouchControls::SetAxis("Horizontal", 1);
    StepSeconds(3.4f);
    TouchControls::SetAxis("Horizontal", 0);
    TouchControls::SetAxis("Vertical", 1);
    StepSeconds(1.5f);
    TouchControls::SetAxis("Vertical", 0);
    TouchControls::PressKey("Interact");
    StepSeconds(0.1f);
    TouchControls::ReleaseKey("Interact");
    StepSeconds(3.2f);
    const gridtown::testing::TraceFrame trace = gridtown::testing::TraceFrame::Read(World());
    ASSERT_GE(trace.vehicleId, 0) << "the player is not driving";
    for (engine::RaycastVehicle* v : World().FindObjectsOfType<engine::RaycastVehicle>())
        if (v->GetGameObject().GetName() == "ParkedCar_Spawn") carObject = &v->GetGameObject();
    ASSERT_NE(carObject, nullptr);

    std::vector<Frame> tape;
    float t = 0;
    const float dt = 0.02f;
    // Into the hydrant on the kerb; stop a little up the street until its place is free, then on
    // past the far band.
    float breakTime = -1;
    for (; breakTime < 0 ? t < 6 : t < breakTime + 17; t += dt) {
        const float stopAt = citygen::kSpawnHydrantZ + (breakTime < 0 || t < breakTime + 8.5f ? 12.0f : 75.0f);
        const bool stop = breakTime >= 0 && carObject->GetTransform().GetPosition().z > stopAt;
        TouchControls::SetAxis("Handbrake", stop ? 1.0f : 0.0f);
        tape.push_back(Drive(stop ? 0.0f : 0.35f, breakTime < 0 ? citygen::kSpawnHydrantX + 0.3f : -70.5f, t));
        if (breakTime < 0 && tape.back().water) breakTime = t;
    }
    const auto firstWater = std::find_if(tape.begin(), tape.end(), [](const Frame& f) { return f.water; });
    ASSERT_NE(firstWater, tape.end()) << "the hydrant never sprayed; car ended at " << tape.back().car.x << ", "
                                      << tape.back().car.z;
    EXPECT_LT(firstWater->time, 4.0f);
    // The water plays for 5 s, the place is freed 8 s after the break.
    for (const Frame& f : tape) {
        if (f.time > breakTime + 0.1f && f.time < breakTime + 4.9f) EXPECT_TRUE(f.water) << f.time;
        if (f.time > breakTime + 8.1f) EXPECT_FALSE(f.standing) << f.time;
        if (f.time > breakTime + 8.1f && f.time < breakTime + 8.5f) EXPECT_LT(f.cameraDistance, 40) << f.time;
    }
    EXPECT_FALSE(spawner->elements[element].isAlive) << "the place waits out its respawn time";
    EXPECT_GT(tape.back().cameraDistance, 60) << "drove 70 m away";

    // Wait out the respawn time up the street, then reverse back.
    TouchControls::SetAxis("Throttle", 0);
    TouchControls::SetAxis("Handbrake", 1);
    StepSeconds(std::max(0.0f, breakTime + 8 + 20.5f - t));
    TouchControls::SetAxis("Handbrake", 0);
    t = std::max(t, breakTime + 8 + 20.5f);
    EXPECT_EQ(Hydrant(), nullptr) << "no refill while away";
    bool back = false;
    for (float until = t + 30; t < until && !back; t += dt) {
        const Frame f = Drive(-0.5f, -70.5f, t);
        back = f.standing && f.cameraDistance < 40;
        tape.push_back(f);
    }
    EXPECT_TRUE(back) << "the hydrant is not standing again; car at " << tape.back().car.x << ", " << tape.back().car.z;
    ASSERT_NE(Hydrant(), nullptr);
    EXPECT_TRUE(Hydrant()->IsAlive());
    EXPECT_LT(glm::distance(Hydrant()->GetTransform().GetPosition(), spawner->elements[element].position), 0.1f);
}

}  // namespace
