#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/EngineSoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/characters/CharacterController.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AIBaseState.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/ragdoll/CustomRagdollController.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/npc/TrafficPedestrianSystem.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/TrafficVehicleDriverAgent.h"
#include "game/vehicles/TrafficVehicleEngineAudio.h"
#include "game/vehicles/TrafficVehicleSystem.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/support/TraceFrame.h"
#include "tests/support/BootToCity.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TouchControls;
using engine::TrafficSystem;

class TrafficInTheCity : public gridtown::testing::BootToCity {
protected:
    void SetUp() override {
        BootToCity::SetUp();
        if (HasFatalFailure()) return;
        theft_ = GameWorldEvent::OnVehicleTheftEvent.Add([this](int seat, int) { thefts_.push_back(seat); });
    }
    void TearDown() override {
        GameWorldEvent::OnVehicleTheftEvent.Remove(theft_);
        TouchControls::SetAxis("Throttle", 0);
        BootToCity::TearDown();
    }
    Character* Local() const {
        return EntityManager::Instance() ? EntityManager::Instance()->LocalCharacter() : nullptr;
    }
    void Tap(const char* key) {
        TouchControls::PressKey(key);
        StepFrames(1);
        TouchControls::ReleaseKey(key);
    }
    // The nearest car near the start of a lane with nobody ahead of it on that lane (a clear run
    // for the copy), or any nearest car when `clearRun` is false.
    engine::GameObject* NearestTrafficCar(bool clearRun = false) const {
        const TrafficSystem* traffic = TrafficSystem::Instance();
        const glm::vec3 me = Local()->GetTransform().GetPosition();
        engine::GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (const auto& car : traffic->Cars()) {
            if (car.state != TrafficSystem::CarState::Driving || !car.object) continue;
            if (clearRun) {
                if (traffic->Graph().At(car.segment).kind != engine::LaneGraph::Kind::Lane || car.s > 12) continue;
                bool ahead = false;
                for (const auto& other : traffic->Cars())
                    ahead |= &other != &car && other.segment == car.segment && other.s > car.s;
                if (ahead) continue;
            }
            const float d = glm::length(car.object->GetTransform().GetPosition() - me);
            if (d < bestDistance) {
                bestDistance = d;
                best = car.object.Get();
            }
        }
        return best;
    }
    std::vector<int> thefts_;
    engine::Event<int, int>::Token theft_ = 0;
};

// Traffic drives around the new player; he pulls the driver out of the nearest car, drives its
// copy 50 m, leaves it and walks off, and the copy is put away 30 s after it leaves range.
TEST_F(TrafficInTheCity, PlayerTakesATrafficCarAsADrivableCopy) {
    // The theft would bring officers round the pulled-out driver; the police sit this one out.
    ASSERT_NE(PoliceManager::Instance(), nullptr);
    PoliceManager::Instance()->IsActive = false;
    TrafficSystem* traffic = TrafficSystem::Instance();
    ASSERT_NE(traffic, nullptr);
    ASSERT_TRUE(traffic->IsRunning());
    // Cars appear out of view in the ring around the player until there are 40.
    for (int i = 0; i < 500 && traffic->ActiveCount() < 40; ++i) StepFrames(1);
    EXPECT_EQ(traffic->ActiveCount(), 40);
    EXPECT_EQ(gridtown::testing::TraceFrame::Read(World()).traffic, 40);

    // Cars move.
    engine::GameObject* car = NearestTrafficCar();
    ASSERT_NE(car, nullptr);
    const glm::vec3 before = car->GetTransform().GetPosition();
    StepSeconds(2);
    EXPECT_GT(glm::length(car->GetTransform().GetPosition() - before), 3.0f);

    // Stop the nearest car and stand the player at its door.
    for (int i = 0; i < 1000 && !NearestTrafficCar(true); ++i) StepFrames(1);
    car = NearestTrafficCar(true);
    ASSERT_NE(car, nullptr);
    traffic->StopDriving(car);
    auto* seat = car->GetComponent<VehicleInteractive>();
    ASSERT_TRUE(seat && seat->IsTrafficVehicle());
    ASSERT_NE(seat->DriverEntity(), nullptr) << "traffic cars come with a driver";
    const int npcId = seat->DriverId();
    const engine::Transform* door = seat->EnterPos.Get();
    Local()->MoveController()->SetPositionAndRotation(door->GetPosition(), door->GetRotation());
    StepSeconds(0.6f);

    const glm::vec3 carPosition = car->GetTransform().GetPosition();
    const glm::quat carRotation = car->GetTransform().GetRotation();
    Tap("Interact");

    // The copy stands at the traffic car's pose; the traffic car has left traffic.
    engine::GameObject* copy = nullptr;
    TrafficVehicleSystem::Group* group = TrafficVehicleSystem::Instance()->GetInstanceGroup(seat->TrafficID());
    ASSERT_NE(group, nullptr);
    for (const auto& member : group->instanceGroup)
        if (member && member->ActiveInHierarchy()) copy = member.Get();
    ASSERT_NE(copy, nullptr) << "no drivable copy was handed out";
    EXPECT_LT(glm::length(copy->GetTransform().GetPosition() - carPosition), 0.05f);
    EXPECT_GT(std::fabs(glm::dot(copy->GetTransform().GetRotation(), carRotation)), 0.999f);
    EXPECT_FALSE(car->ActiveInHierarchy());
    auto* copySeat = copy->GetComponent<VehicleInteractive>();
    auto* driver = dynamic_cast<NPCTrafficDriver*>(copySeat->_interactiveDriver.Get());
    ASSERT_NE(driver, nullptr) << "the NPC driver moved into the copy";
    EXPECT_EQ(driver->DriverID(), npcId);

    // Thrown out as a ragdoll during the entry; one theft; seated after entry time + 1 s.
    bool ragdolled = false;
    int tumbleLayer = -1;
    RagdollMechanic* body = nullptr;
    gridtown::testing::TraceFrame last;
    const float entry = copySeat->InteractTime() + VehicleInteractive::kHijackExtraTime;
    for (int frame = 0; frame < static_cast<int>((entry + 1.0f) / 0.02f); ++frame) {
        StepFrames(1);
        if (auto* avatar = driver->GetComponent<NPCRagdollAvatar>(); avatar && avatar->IsRagdolled) {
            ragdolled = true;
            auto* mechanic = avatar->RagdollInstance() ? avatar->RagdollInstance()->GetComponent<RagdollMechanic>() : nullptr;
            ASSERT_NE(mechanic, nullptr) << "a pool body tumbles out";
            const auto& colliders = mechanic->RagdollController()->Colliders();
            tumbleLayer = colliders.empty() ? -1 : colliders.front()->GetGameObject().GetLayer();
            body = mechanic;
        }
        last = gridtown::testing::TraceFrame::Read(World());
    }
    EXPECT_TRUE(ragdolled);
    EXPECT_EQ(tumbleLayer, engine::Layers::NameToLayer("NPCRagdoll")) << "clear of the car while it tumbles";
    EXPECT_FALSE(driver->IsDriving());
    ASSERT_EQ(thefts_.size(), 1u);
    EXPECT_EQ(thefts_[0], copySeat->id);
    ASSERT_EQ(last.input, "CAR");
    ASSERT_EQ(last.trafficID, copySeat->TrafficID()) << "not seated in the copy";
    EXPECT_EQ(last.vehicleId, copySeat->id);

    // Drive 50 m, leave, walk away. The driver gets up and answers the theft as he drew: argue
    // facing the thief, flee or fight.
    std::vector<bool> argued;
    driver->OnArgueEvt.Add(driver, std::function<void(bool)>([&](bool on) { argued.push_back(on); }));
    auto* brain = driver->GetComponent<NPCBrainStateMachine>();
    ASSERT_NE(brain, nullptr);
    int reaction = -1;
    const glm::vec3 start = copy->GetTransform().GetPosition();
    TouchControls::SetAxis("Throttle", 1);
    for (int i = 0; i < 600 && glm::length(copy->GetTransform().GetPosition() - start) < 50; ++i) {
        StepFrames(1);
        const int state = brain->CurrentState() ? brain->CurrentState()->runtimeID : -1;
        if (reaction < 0 && state >= 41 && state <= 43) reaction = state;
    }
    EXPECT_EQ(reaction, 41 + driver->AfterHijackIndex) << "41 argue, 42 flee, 43 fight";
    if (reaction == 41) EXPECT_FALSE(argued.empty() || !argued.front()) << "the argue shows";
    EXPECT_FALSE(driver->IsCarHijacking) << "answered once";
    driver->OnArgueEvt.RemoveAll(driver);
    TouchControls::SetAxis("Throttle", 0);
    EXPECT_GE(glm::length(copy->GetTransform().GetPosition() - start), 50.0f);
    // Meanwhile the driver got up as himself, and his body went back to the pool on "Ragdoll".
    EXPECT_TRUE(driver->GetGameObject().ActiveSelf());
    EXPECT_FALSE(driver->GetComponent<NPCRagdollAvatar>()->IsRagdolled);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->GetGameObject().ActiveSelf());
    EXPECT_EQ(body->RagdollController()->Colliders().front()->GetGameObject().GetLayer(),
              engine::Layers::NameToLayer("Ragdoll"));
    StepSeconds(3);
    Tap("ExitVehicle");
    StepSeconds(3);
    EXPECT_NE(gridtown::testing::TraceFrame::Read(World()).input, "CAR");
    auto* agent = copy->GetComponent<TrafficVehicleDriverAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->onLifeTimeCount) << "in range the copy does not count down";
    // 120 m off, towards the middle of the city.
    const glm::vec3 left = copy->GetTransform().GetPosition();
    const glm::vec3 away(left.x, 0.1f, left.z > 0 ? left.z - 120 : left.z + 120);
    Local()->MoveController()->SetPositionAndRotation(away, glm::quat(1, 0, 0, 0));
    float culledFor = -1;
    for (int i = 0; i < 40 * 50 && copy->ActiveInHierarchy(); ++i) {
        StepFrames(1);
        if (agent->onLifeTimeCount) culledFor = culledFor < 0 ? 0.02f : culledFor + 0.02f;
    }
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_NEAR(culledFor, 30.0f, 0.2f);
}

}  // namespace

// Traffic cars rev their engines with their speed (sounding only near the camera), and their
// bodies are drawn where the physics left them near the camera and between the last two physics
// poses further out.
TEST_F(TrafficInTheCity, TrafficCarsSoundTheirEnginesAndDrawSmoothly) {
    StepSeconds(4.0f);
    const TrafficSystem* traffic = TrafficSystem::Instance();
    ASSERT_NE(traffic, nullptr);
    int revving = 0, nearChecked = 0, farSmoothed = 0;
    const float step = engine::Time::FixedDeltaTime();
    // Frames of half a physics step, so half of them fall between two steps.
    for (int frame = 0; frame < 40; ++frame) {
        World().Step(step * 0.5f);
        for (const auto& car : traffic->Cars()) {
            if (car.state != TrafficSystem::CarState::Driving || !car.object || car.speed < 2) continue;
            engine::GameObject& go = *car.object;
            auto* audio = go.GetComponent<TrafficVehicleEngineAudio>();
            auto* synth = go.GetComponentInChildren<engine::EngineSoundSynth>(true);
            auto* smooth = go.GetComponent<GraphicTransformInterpolator>();
            ASSERT_TRUE(audio && synth && smooth) << go.GetName() << " lacks its engine sound or interpolator";
            if (frame == 0) {
                EXPECT_GT(synth->rpm, audio->minRPM) << go.GetName() << " idles at " << car.speed << " m/s";
                EXPECT_TRUE(synth->gasPedal);
                if (car.band > 0) EXPECT_FALSE(synth->IsEnabled()) << go.GetName() << " sounds out of earshot";
                ++revving;
            }
            const glm::vec3 drawn = smooth->interpolatorTarget->GetPosition();
            const float off = glm::distance(drawn, go.GetTransform().GetPosition());
            if (car.band == 0) {
                EXPECT_FALSE(smooth->FlagUpdateInterpolator);
                EXPECT_LT(off, 1e-3f) << go.GetName() << " near the camera is not drawn on its body";
                ++nearChecked;
            } else if (car.band > 0) {
                EXPECT_TRUE(smooth->FlagUpdateInterpolator);
                EXPECT_LE(off, car.speed * step * 2 + 0.05f) << go.GetName() << " is drawn away from its path";
                farSmoothed += off > 0.01f;
            }
        }
    }
    EXPECT_GT(revving, 0) << "no traffic car was driving";
    EXPECT_GT(nearChecked + farSmoothed, 0);
    EXPECT_GT(farSmoothed, 0) << "no far car was drawn between its physics poses";
}
