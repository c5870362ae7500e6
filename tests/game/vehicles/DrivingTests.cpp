#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "EntryTestUtil.h"
#include "engine/cinema/VehicleFollowCamera.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/VehicleStandardInput.h"
#include "game/characters/FXVisual.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/characters/PlayerInput.h"
#include "game/characters/RifleGunMechanic.h"
#include "game/characters/VehicleInput.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/player/FrameTrace.h"
#include "game/render_tools/ImplCullableObject.h"
#include "game/render_tools/PredefineCullableObject.h"
#include "game/vehicles/BikeWheelieComponent.h"
#include "game/vehicles/DrivingVehiclePhysicsCull.h"
#include "game/vehicles/MotorbikeController.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/TankInteractive.h"
#include "game/vehicles/VehicleHealthGraphic.h"
#include "game/vehicles/VehicleSeatLink.h"
#include "tests/support/EventTape.h"

using namespace vehicles_test;
using engine::TouchControls;

namespace {

// The input switchboard with both sources and their controllers, a camera manager with a
// vehicle camera, the player on foot beside a car on flat ground.
class DrivingTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Time::SetTimeScale(1);
        World().AddSystem(std::make_unique<engine::InputSystem>());
        MakeGround(World());
        {
            engine::CreationBatch batch(World());
            engine::GameObject* managers = CreateObject("Managers");
            registry = managers->AddComponent<EntityManager>();
            cameras = managers->AddComponent<CameraManager>();
            follow = CreateObject("VehicleCam")->AddComponent<engine::VehicleFollowCamera>();
            follow->SetEnabled(false);
            cameras->vehicleCameraController = follow;
            engine::GameObject* inputs = CreateObject("InputManager");
            manager = inputs->AddComponent<InputManager>();
            engine::GameObject* onFootObject = CreateObject("OnFootInput");
            onFootObject->GetTransform().SetParent(&inputs->GetTransform(), false);
            onFoot = onFootObject->AddComponent<PlayerInput>();
            walker = onFootObject->AddComponent<PlayerCharacterController>();
            engine::GameObject* drivingObject = CreateObject("VehicleInput");
            drivingObject->GetTransform().SetParent(&inputs->GetTransform(), false);
            driving = drivingObject->AddComponent<VehicleInput>();
            driver = drivingObject->AddComponent<PlayerCarController>();
        }
        car = MakeCar(World());
        rider = MakeRider(World(), *registry, "Player", true);
        walker->SetCharacter(rider.go);
        manager->OnInputSwitchEvt.Add([this](EntityInput kind, Entity* who) {
            switches.push_back({kind, who});
        });
        StepFrames(1);
    }
    void TearDown() override {
        for (const char* axis : {"Steering", "Throttle", "Brake", "Handbrake"})
            TouchControls::SetAxis(axis, 0);
        TouchControls::ReleaseKey("ExitVehicle");
        TouchControls::ReleaseKey("SpecialAction");
        WorldFixture::TearDown();
    }
    void Enter() {
        rider.interactor->CanInteract = true;
        rider.interactor->Interact(car.seat);
    }
    void EnterAndSit() {
        Enter();
        StepSeconds(2.2f);
        ASSERT_TRUE(rider.entry->IsControlEntity());
        ASSERT_FALSE(car.seat->IsInTransition());
    }
    // Presses and releases the exit key (it acts on release).
    void TapExit() {
        TouchControls::PressKey("ExitVehicle");
        StepFrames(1);
        TouchControls::ReleaseKey("ExitVehicle");
        StepFrames(1);
    }
    bool OnFootIsCurrent() const { return manager->CurrentInput() == static_cast<IInput*>(onFoot); }
    bool DrivingIsCurrent() const { return manager->CurrentInput() == static_cast<IInput*>(driving); }

    struct Switch {
        EntityInput kind;
        Entity* who;
    };
    EntityManager* registry = nullptr;
    CameraManager* cameras = nullptr;
    engine::VehicleFollowCamera* follow = nullptr;
    InputManager* manager = nullptr;
    PlayerInput* onFoot = nullptr;
    PlayerCharacterController* walker = nullptr;
    VehicleInput* driving = nullptr;
    PlayerCarController* driver = nullptr;
    Car car;
    Rider rider;
    std::vector<Switch> switches;
};

// Entering switches to CAR with the seat, gives the camera the car and the driving controller
// the car; leaving switches back to CHARACTER with the driver, who is the on-foot character
// again, and leaves the car holding itself.
TEST_F(DrivingTest, HandshakeEndToEnd) {
    ASSERT_TRUE(OnFootIsCurrent());
    switches.clear();
    Enter();
    ASSERT_EQ(switches.size(), 1u);  // one request, one switch
    EXPECT_EQ(switches[0].kind, EntityInput::CAR);
    EXPECT_EQ(switches[0].who, car.seat);
    EXPECT_TRUE(DrivingIsCurrent());
    EXPECT_EQ(follow->target.Get(), &car.go->GetTransform());
    EXPECT_TRUE(follow->IsEnabled());
    EXPECT_EQ(driver->Target(), car.controller);
    EXPECT_EQ(driver->Seat(), car.seat);
    EXPECT_TRUE(driver->IsListeningToSeat());
    ASSERT_NE(driver->GetVehicleStandardInput(), nullptr);
    EXPECT_FALSE(driver->IsStopped());
    EXPECT_TRUE(car.controller->IsCarEnabled());

    // The exit during the entry: the first transition frame is skipped, the next is refused.
    TapExit();
    EXPECT_TRUE(DrivingIsCurrent());
    EXPECT_TRUE(car.seat->IsHavingDriver());

    StepSeconds(2.2f);
    ASSERT_TRUE(rider.entry->IsControlEntity());
    switches.clear();
    TapExit();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].kind, EntityInput::CHARACTER);
    EXPECT_EQ(switches[0].who, rider.character);
    EXPECT_TRUE(OnFootIsCurrent());
    EXPECT_EQ(walker->GetCharacter(), rider.character);
    EXPECT_FALSE(follow->IsEnabled());
    EXPECT_FALSE(driver->IsListeningToSeat());
    EXPECT_TRUE(driver->IsStopped());

    StepSeconds(2.2f);  // the walk out, then the seat lets go
    EXPECT_EQ(rider.entry->CurrentSeatEntity(), nullptr);
    EXPECT_EQ(rider.character->ControlComponent(), Character::kOnFoot);
    EXPECT_FALSE(car.seat->IsHavingDriver());
    EXPECT_FLOAT_EQ(car.controller->brakeInput, 1.0f);  // held by the stop flag
    EXPECT_FLOAT_EQ(car.controller->handbrakeInput, 1.0f);
}

TEST_F(DrivingTest, LockedExitIgnoresTheKeyButExitCarStillWorks) {
    EnterAndSit();
    driver->LockExitCar(true);
    TapExit();
    EXPECT_TRUE(DrivingIsCurrent());
    driver->ExitCar();
    EXPECT_TRUE(OnFootIsCurrent());
}

// After a forced release the driving controller no longer listens to that seat: when an NPC
// later drives it and is thrown out, the player must not become that NPC.
TEST_F(DrivingTest, NoStaleSeatSubscriptionAfterAForcedRelease) {
    EnterAndSit();
    car.seat->ForceReleaseControl();
    EXPECT_TRUE(OnFootIsCurrent());
    EXPECT_FALSE(driver->IsListeningToSeat());
    EXPECT_TRUE(driver->IsStopped());
    StepSeconds(2.2f);

    engine::GameObject* npcObject = CreateObject("Npc");
    auto* npc = npcObject->AddComponent<RecordingDriver>();
    Character* npcCharacter = npcObject->AddComponent<Character>();
    registry->RequestID(npcObject, npc->driverId);
    car.seat->SetDriver(npc);
    ASSERT_EQ(car.seat->DriverEntity(), npcCharacter);
    switches.clear();
    car.seat->ForceReleaseControl();
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(walker->GetCharacter(), rider.character);
    EXPECT_FALSE(npcCharacter->IsLocal);
}

// A new vehicle replaces the old seat's subscription rather than adding to it.
TEST_F(DrivingTest, RetargetingListensToTheNewSeatOnly) {
    EnterAndSit();
    Car other = MakeCar(World(), glm::vec3(20, 0.3f, 0));
    driver->SetVehicleTarget(other.controller);
    EXPECT_EQ(driver->Seat(), other.seat);
    switches.clear();
    car.seat->ForceReleaseControl();
    EXPECT_TRUE(switches.empty());
    EXPECT_FALSE(car.go->GetComponent<engine::VehicleStandardInput>()->IsEnabled());
}

// The touch values reach the vehicle clamped; the brake pedal, held from rest, reverses and the
// reported speed is negative.
TEST_F(DrivingTest, InputClampsAndSignedSpeed) {
    ASSERT_TRUE(TouchControls::SwitchRig("Car"));
    struct Case {
        const char* axis;
        float value, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{"Throttle", 3, 1},  {"Throttle", -1, 0},  {"Brake", 2, 1},
                          {"Brake", -5, 0},    {"Steering", -4, -1}, {"Steering", nan, 0},
                          {"Handbrake", 7, 1}, {"Handbrake", -1, 0}};
    for (const Case& c : cases) {
        TouchControls::SetAxis(c.axis, c.value);
        StepFrames(1);  // the touch layer takes the value with the frame's input
        const std::string axis = c.axis;
        const float read = axis == "Throttle"   ? driving->Throttle()
                           : axis == "Brake"    ? driving->Brake()
                           : axis == "Steering" ? driving->Steering()
                                                : driving->Handbrake();
        EXPECT_EQ(read, c.expected) << c.axis << " " << c.value;
        TouchControls::SetAxis(c.axis, 0);
    }
    TouchControls::SetAxis("Throttle", 0.25f);
    TouchControls::SetAxis("Brake", 1);
    StepFrames(1);
    EXPECT_FLOAT_EQ(driving->DriveThrottle(), -0.75f);
    TouchControls::SetAxis("Throttle", 0);

    EnterAndSit();
    TouchControls::SetAxis("Brake", 1);
    StepSeconds(2.0f);
    EXPECT_LT(car.controller->throttleInput, 0.0f);
    EXPECT_LT(driver->CurrentSpeed(), -0.5f);
    EXPECT_EQ(driver->CurrentSpeed(), car.controller->CurrentSpeed());
    EXPECT_LT(car.controller->BrakeReverse(), 0.0f);
    EXPECT_EQ(car.controller->Acceleration(), 0.0f);
}

TEST_F(DrivingTest, SpecialActionDrivesABikesWheelie) {
    auto* wheelie = car.go->AddComponent<BikeWheelieComponent>();
    EnterAndSit();
    ASSERT_TRUE(TouchControls::SwitchRig("Car"));
    TouchControls::PressKey("SpecialAction");
    StepFrames(2);
    EXPECT_TRUE(wheelie->IsWheelie());
    TouchControls::ReleaseKey("SpecialAction");
    StepFrames(2);
    EXPECT_FALSE(wheelie->IsWheelie());
}

// A motorbike on our physics controller shows the car controls, as any such vehicle does; a
// switch on foot hides them again.
TEST_F(DrivingTest, AMotorbikeOnThePhysicsControllerShowsTheCarControls) {
    engine::GameObject* carControls = CreateObject("CarControls");
    engine::GameObject* bikeControls = CreateObject("MotorbikeControls");
    driving->CarProfile.DependentObjects = {carControls};
    driving->MotorbikeProfile.DependentObjects = {bikeControls};
    engine::GameObject* bike = engine::Instantiate(engine::TemplateRef{"templates/vehicles/Motorbike.json"},
                                                   glm::vec3(0, 0.5f, 20), glm::quat(1, 0, 0, 0));
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(bike->GetComponent<MotorbikeController>(), nullptr);
    StepFrames(1);
    manager->SwitchInput(EntityInput::CAR, bike->GetComponent<VehicleInteractive>());
    EXPECT_TRUE(carControls->ActiveSelf());
    EXPECT_FALSE(bikeControls->ActiveSelf());
    manager->SwitchInput(EntityInput::CHARACTER, rider.character);
    EXPECT_FALSE(carControls->ActiveSelf());
    EXPECT_FALSE(bikeControls->ActiveSelf());
}

// A wreck kills a live driver, who then lies in the world: not under the seat point that is
// switched off with the wreck.
TEST_F(DrivingTest, WreckKillsTheSeatedPlayerAndLeavesTheBodyOutside) {
    PresetDriver(*car.seat, *rider.entry);
    ASSERT_EQ(rider.go->GetTransform().GetParent(), car.sit);
    bool fatal = false;
    car.health->TakeDamage(-1, 1000, glm::vec3(0), -1, fatal);
    ASSERT_TRUE(fatal);
    EXPECT_FALSE(rider.health->IsAlive());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(rider.go->ActiveInHierarchy());
    EXPECT_LT(glm::distance(rider.go->GetTransform().GetPosition(), car.sit->GetPosition()), 1e-4f);
}

// A driver already dead (thrown out and killed) is left where it lies, switched off or not.
TEST_F(DrivingTest, KillDriverSkipsADeadDriver) {
    Rider npc = MakeRider(World(), *registry, "Npc", false, glm::vec3(30, 0, 0));
    npc.health->KillInstantly();
    npc.go->SetActive(false);
    car.seat->_driverId = npc.character->id;
    car.seat->KillDriver();
    EXPECT_FALSE(npc.go->ActiveSelf());
    EXPECT_EQ(npc.go->GetTransform().GetPosition(), glm::vec3(30, 0, 0));
}

// Bands 0 and 1 simulate the vehicle, anything else switches it off.
TEST_F(DrivingTest, PhysicsCullFollowsTheBand) {
    auto* cullable = car.go->AddComponent<PredefineCullableObject>();
    car.go->AddComponent<DrivingVehiclePhysicsCull>();
    StepFrames(1);
    const std::pair<int, bool> bands[] = {{0, true},  {-1, false}, {1, true},
                                          {2, false}, {1, true},   {3, false}};
    for (auto [band, on] : bands) {
        cullable->OnLODChangedEvt.Raise(band);
        EXPECT_EQ(car.controller->IsCarEnabled(), on) << "band " << band;
    }
}

// The player and a car from their templates, driven by a script: walk up and press interact,
// drive forward, brake to reverse, leave; asserted frame by frame through the frame trace.
class DriveScenario : public DrivingTest {
protected:
    virtual const char* VehicleTemplate() const { return "templates/vehicles/Car.json"; }
    void SetUp() override {
        DrivingTest::SetUp();
        const glm::vec3 base(50, 0, 0);
        player = engine::Instantiate(engine::TemplateRef{"templates/Player.json"},
                                     base + glm::vec3(0, 0.1f, 0), glm::quat(1, 0, 0, 0));
        // Beside the player, within reach and in view.
        vehicle = engine::Instantiate(engine::TemplateRef{VehicleTemplate()},
                                      base + glm::vec3(0.5f, 0.3f, 2.0f), glm::quat(1, 0, 0, 0));
        ASSERT_NE(player, nullptr);
        ASSERT_NE(vehicle, nullptr);
        StepFrames(2);  // the character registers itself
        Character* c = player->GetComponent<Character>();
        ASSERT_NE(c, nullptr);
        c->Initialize();  // as the player spawner does: the seat knows its driver by id
        registry->SetLocalCharacter(c);
        walker->SetCharacter(player);
        manager->SwitchInput(EntityInput::CHARACTER, c);
        seat = vehicle->GetComponent<VehicleInteractive>();
        seat->ForceInit(true);
        StepSeconds(0.5f);  // settle

        auto script = std::make_unique<engine::ScriptedInput>();
        std::string error;
        // The car is beside the player from the start, so interact goes at once.
        constexpr std::string_view kEnterDriveExit = R"([
          {"frame": 0, "rig": "OnFoot"},
          {"frame": 5, "virtualKey": "Interact", "down": true},
          {"frame": 6, "virtualKey": "Interact", "down": false},
          {"time": 3.0, "axis": "Throttle", "value": 1},
          {"time": 5.0, "axis": "Throttle", "value": 0},
          {"time": 5.0, "axis": "Brake", "value": 1},
          {"time": 6.5, "axis": "Brake", "value": 0},
          {"time": 7.0, "virtualKey": "ExitVehicle", "down": true},
          {"time": 7.1, "virtualKey": "ExitVehicle", "down": false}
        ])";
        ASSERT_TRUE(script->LoadText(kEnterDriveExit, "EnterBesideCar", error)) << error;
        World().GetSystem<engine::InputSystem>()->SetScript(std::move(script));
    }
    struct Frame {
        std::string input;
        int vehicleId = -1;
        float speed = 0;
        glm::vec3 position{0};
    };
    Frame Step() {
        StepFrames(1);
        const engine::Value v = FrameTrace::Sample(World());
        Frame f;
        if (const engine::Value* i = v.Find("input"); i && i->IsString()) f.input = i->AsString();
        if (const engine::Value* id = v.Find("vehicle"); id && !id->IsNull())
            f.vehicleId = int(id->AsDouble());
        if (const engine::Value* sp = v.Find("speed"); sp && !sp->IsNull()) f.speed = float(sp->AsDouble());
        if (const engine::Value* p = v.Find("position"); p && p->IsArray())
            f.position = glm::vec3(p->At(0).AsDouble(), p->At(1).AsDouble(), p->At(2).AsDouble());
        return f;
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* vehicle = nullptr;
    VehicleInteractive* seat = nullptr;
};

TEST_F(DriveScenario, EnterDriveReverseAndLeave) {
    const float dt = engine::Time::FixedDeltaTime();
    int entered = -1, left = -1;
    float topSpeed = 0, lowestSpeed = 0;
    glm::vec3 carStart = vehicle->GetTransform().GetPosition();
    for (int frame = 0; frame < int(10.0f / dt); ++frame) {
        const Frame f = Step();
        const float t = (frame + 1) * dt;
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (entered < 0 && f.input == "CAR") {
            entered = frame;
        }
        if (entered >= 0 && left < 0 && f.input == "CHARACTER") left = frame;
        if (entered < 0) {
            ASSERT_EQ(f.input, "CHARACTER");
            ASSERT_EQ(f.vehicleId, -1);
        } else if (left < 0) {
            ASSERT_EQ(f.input, "CAR");
            ASSERT_EQ(f.vehicleId, seat->id);
            if (t > 2.5f) {  // seated: the character rides along
                ASSERT_LT(glm::distance(f.position, vehicle->GetTransform().GetPosition()), 2.0f);
            }
            if (t < 3.0f) {
                ASSERT_LT(std::abs(f.speed), 0.5f);  // no driving before the throttle
            }
            topSpeed = std::max(topSpeed, f.speed);
            lowestSpeed = std::min(lowestSpeed, f.speed);
        }
    }
    ASSERT_GE(entered, 0);
    EXPECT_LE(entered, 10);
    ASSERT_GT(left, entered);
    EXPECT_GT(topSpeed, 3.0f);
    EXPECT_LT(lowestSpeed, 0.0f);  // braked to a stop, then reversing
    EXPECT_GT(glm::distance(vehicle->GetTransform().GetPosition(), carStart), 3.0f);
    // Back on foot, standing by the car, which holds itself.
    CharacterControlEntity* entry = player->GetComponent<CharacterControlEntity>();
    EXPECT_EQ(entry->CurrentSeatEntity(), nullptr);
    EXPECT_EQ(player->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(player->GetComponent<Character>()->ControlComponent(), Character::kOnFoot);
    EXPECT_LT(glm::distance(player->GetTransform().GetPosition(), seat->EnterPos->GetPosition()), 1.5f);
    EXPECT_TRUE(driver->IsStopped());
    EXPECT_LT(std::abs(seat->GetComponent<VehicleController>()->CurrentSpeed()), 0.5f);
}

// The car template shot with a rifle until it is wrecked, with the player at the wheel and a
// bystander from the character template beside it: the fatal shot raises its events in order,
// the driver dies where the seat was, the bystander is pushed and the wreck shows smoke, fire
// and its burnt body.
TEST_F(DriveScenario, ShootingTheCarToAWreckKillsTheDriverAndPushesTheBystander) {
    engine::GameObject* fx =
        engine::Instantiate(engine::TemplateRef{"templates/FXVisualManager.json"}, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(fx, nullptr);
    auto script = std::make_unique<engine::ScriptedInput>();
    std::string error;
    ASSERT_TRUE(script->LoadText(R"([{"frame": 5, "virtualKey": "Interact", "down": true},
                                     {"frame": 6, "virtualKey": "Interact", "down": false}])",
                                 "enter only", error))
        << error;
    World().GetSystem<engine::InputSystem>()->SetScript(std::move(script));
    StepSeconds(3);
    ASSERT_EQ(Step().input, "CAR");
    ASSERT_TRUE(seat->IsHavingDriver());
    EntityHealth* driverHealth = player->GetComponent<EntityHealth>();
    ASSERT_NE(driverHealth, nullptr);

    const glm::vec3 carAt = vehicle->GetTransform().GetPosition();
    engine::GameObject* bystander = engine::Instantiate(engine::TemplateRef{"templates/Character.json"},
                                                        carAt + glm::vec3(3, 0.1f, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(bystander, nullptr);
    // Out in front of the car, aiming at its bonnet (clear of the driver).
    engine::GameObject* shooter = CreateObject("Shooter");
    shooter->GetTransform().SetPosition(carAt + glm::vec3(0, 0.8f, 10));
    auto* rifle = shooter->AddComponent<RifleGunMechanic>();
    rifle->AttackPoint = &shooter->GetTransform();
    rifle->AttackDirection = glm::vec3(0, 0, -1);
    rifle->AttackDist = 30;
    rifle->AttackDmg = 40;
    int shooterId = 0;
    registry->RequestID(shooter, shooterId);
    rifle->SetOwner(shooterId);
    StepSeconds(0.5f);
    const glm::vec3 bystanderStart = bystander->GetTransform().GetPosition();

    VehicleHealth* health = vehicle->GetComponent<VehicleHealth>();
    gridtown::testing::EventTape tape;
    tape.Watch(health->HitEvent, "hit");
    tape.Bind(GameWorldEvent::OnReactionEvent, [&](ReactionEventType t, glm::vec3) {
        if (t == ReactionEventType::EXPLOSION) tape.Record("explosion");
    });
    tape.Watch(GameWorldEvent::OnVehicleDestroyEvent, [&](int from, int seatId) {
        return from == shooterId && seatId == seat->id ? "destroyed" : "destroyed by someone else";
    });
    tape.Watch(health->OnDeathEvt(), "death");

    int shots = 0;
    for (; shots < 20 && health->IsAlive(); ++shots) {
        rifle->Attack();
        StepFrames(6);
    }
    EXPECT_EQ(shots, 8);  // 300 hit points, 40 a shot
    ASSERT_FALSE(health->IsAlive());
    ASSERT_GE(tape.entries.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(tape.entries.end() - 4, tape.entries.end()),
              (std::vector<std::string>{"hit", "explosion", "destroyed", "death"}));
    EXPECT_EQ(std::count(tape.entries.begin(), tape.entries.end(), "hit"), 8);

    StepSeconds(0.5f);
    EXPECT_FALSE(driverHealth->IsAlive());
    EXPECT_FALSE(seat->IsHavingDriver());
    EXPECT_EQ(player->GetTransform().GetParent(), nullptr);
    EXPECT_LT(glm::distance(player->GetTransform().GetPosition(), carAt), 3.0f);
    const glm::vec3 moved = bystander->GetTransform().GetPosition() - bystanderStart;
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 0.5f) << "the bystander was not pushed";
    EXPECT_GT(moved.x, 0.0f) << "pushed away from the car";
    // A push of a few metres, not a launch: the template's force is a velocity change in m/s.
    EXPECT_LT(glm::length(moved), 10.0f) << "the bystander was thrown far";

    // The wreck: burnt body shown, painted body hidden, smoke and fire taken from the pool.
    VehicleHealthGraphic* look = vehicle->GetComponent<VehicleHealthGraphic>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->CorpseGraphic);
    EXPECT_TRUE(look->CorpseGraphic->ActiveSelf());
    for (auto& g : look->graphics) EXPECT_FALSE(g && g->ActiveSelf());
    EXPECT_TRUE(look->smokeFx);
    ASSERT_TRUE(look->fireFx);
    EXPECT_TRUE(look->fireFx->GetGameObject().ActiveInHierarchy());
}

// The motorbike template with the player's template on it, standing: the character's limb
// constraints bend the hands onto the grips, the right foot onto its peg and the left foot down
// onto the foot rest.
class BikeScenario : public DriveScenario {
protected:
    const char* VehicleTemplate() const override { return "templates/vehicles/Motorbike.json"; }
};

TEST_F(BikeScenario, RiderHandsAndFeetReachTheGripsPegAndFootRest) {
    auto script = std::make_unique<engine::ScriptedInput>();
    std::string error;
    ASSERT_TRUE(script->LoadText(R"([{"frame": 5, "virtualKey": "Interact", "down": true},
                                     {"frame": 6, "virtualKey": "Interact", "down": false}])",
                                 "mount", error))
        << error;
    World().GetSystem<engine::InputSystem>()->SetScript(std::move(script));
    StepSeconds(4.5f);
    ASSERT_EQ(Step().input, "CAR");
    auto find = [](engine::GameObject* root, const std::string& name) -> engine::Transform* {
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->GetGameObject().GetName() == name) return t;
        return nullptr;
    };
    struct Limb {
        const char* bone;
        const char* goal;
    } limbs[] = {{"LeftHand", "LeftGrip"}, {"RightHand", "RightGrip"}, {"RightFoot", "RightPeg"},
                 {"LeftFoot", "FootRest"}};
    for (const Limb& l : limbs) {
        SCOPED_TRACE(l.bone);
        engine::Transform* bone = find(player, l.bone);
        engine::Transform* goal = find(vehicle, l.goal);
        ASSERT_TRUE(bone && goal);
        EXPECT_LT(glm::distance(bone->GetPosition(), goal->GetPosition()), 0.05f);
    }
}

// The city's parked vehicles register themselves with the registry and carry the physics cull.
TEST_F(DrivingTest, ParkedVehiclesRegisterAndCarryThePhysicsCull) {
    engine::GameObject* parked =
        engine::Instantiate(engine::TemplateRef{"templates/vehicles/ParkedVehicles.json"}, glm::vec3(0, 0, 0),
                            glm::quat(1, 0, 0, 0));
    ASSERT_NE(parked, nullptr);
    StepFrames(2);
    std::vector<VehicleInteractive*> seats = parked->GetComponentsInChildren<VehicleInteractive>();
    ASSERT_EQ(seats.size(), 6u);
    int bikes = 0;
    for (VehicleInteractive* s : seats) {
        EXPECT_NE(s->id, 0) << s->GetGameObject().GetName();
        engine::GameObject* found = nullptr;
        EXPECT_TRUE(registry->TryGetObjectById(s->id, found));
        // The tank drives itself through its kit, not our physics controller.
        if (dynamic_cast<TankInteractive*>(s)) continue;
        EXPECT_NE(s->GetComponent<DrivingVehiclePhysicsCull>(), nullptr);
        EXPECT_NE(s->GetComponent<ImplCullableObject>(), nullptr);
        bikes += s->isBike ? 1 : 0;
    }
    EXPECT_EQ(bikes, 1);
}

// A scene that placed no driving controller beside the driving source still drives: the first
// switch to a vehicle adds one.
class DrivingSourceTest : public gridtown::testing::WorldFixture {};

TEST_F(DrivingSourceTest, AddsADrivingControllerWhenTheSceneHasNone) {
    CreateObject("Registry")->AddComponent<EntityManager>();
    InputManager* manager = nullptr;
    VehicleInput* driving = nullptr;
    {
        engine::CreationBatch batch(World());
        engine::GameObject* inputs = CreateObject("InputManager");
        manager = inputs->AddComponent<InputManager>();
        engine::GameObject* drivingObject = CreateObject("VehicleInput");
        drivingObject->GetTransform().SetParent(&inputs->GetTransform(), false);
        driving = drivingObject->AddComponent<VehicleInput>();
    }
    Car car = MakeCar(World());
    StepFrames(1);
    manager->SwitchInput(EntityInput::CAR, car.seat);
    auto* added = driving->GetComponent<PlayerCarController>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(driving->Controller(), added);
    EXPECT_EQ(added->Target(), car.controller);
    EXPECT_TRUE(added->IsListeningToSeat());
    StepFrames(2);
}

}  // namespace
