/*
 * Puts one traffic car in a test world and checks what its chase agent leaves on the vehicle
 * controller, then how the police car built on that agent seats an officer, arrives, gets stuck
 * and feeds its engine sound. AgentTest calls the agent's fixed step by hand and answers its path
 * requests from a prepared list, so a test decides which path arrives and when. AutoDriveTest
 * inherits that scene, adds the police components and mostly lets world frames run them. Both
 * fixtures use static hooks that outlive a single test, so each TearDown clears its own hook
 * before the world goes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestUtil.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/NPCGraphicData.h"
#include "game/vehicles/AIAutoDrive.h"
#include "game/vehicles/AIAutoDriveDetector.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/InteractiveDriver.h"
#include "game/vehicles/TrafficVehicleAI.h"

using namespace vehicles_test;

namespace {

// An officer who only reports its id.
class TestDriver : public InteractiveDriver {
public:
    int driverId = 0;
    int DriverID() const override { return driverId; }
    void OnReleaseDriver(const glm::vec3&, int) override {}
    void OnSetDriverToVehicle(VehicleInteractive*) override { SetIsDriving(true); }
};

// A car at the origin facing +Z with the agent, and the player (on foot) far ahead. Paths come
// from `answers`, one per request.
class AgentTest : public gridtown::testing::WorldFixture {
protected:
    // The car is inactive while the agent is added and given its controller, so the agent already
    // has its vehicle when the car becomes active. The player starts 100 m ahead, far outside the
    // stopping distances, so no test begins in an arrived state.
    void SetUp() override {
        WorldFixture::SetUp();
        MakeGround(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = MakePerson(World(), *registry, "Player", true);
        control = player.go->AddComponent<CharacterControlEntity>();
        registry->SetLocalCharacter(player.character);
        SetPlayer({0, 0, 100});
        car = MakeCar(World());
        car.go->SetActive(false);
        ai = car.go->AddComponent<TrafficVehicleAI>();
        ai->targetVehicle = car.controller;
        car.go->SetActive(true);
        // The hook is static and captures this fixture, so it is valid only until TearDown. Each
        // request is recorded even when no answer is left; the reply is then an empty path.
        TrafficVehicleAI::RequestNewPath = [this](const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out) {
            requests.push_back(to);
            out = answers.empty() ? std::vector<glm::vec3>{} : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            (void)from;
        };
    }
    void TearDown() override {
        // Must happen before the fixture dies: the lambda writes to its `requests` and `answers`,
        // and a later call would reach destroyed vectors.
        TrafficVehicleAI::RequestNewPath = nullptr;
        WorldFixture::TearDown();
    }
    void SetPlayer(const glm::vec3& p) { player.go->GetTransform().SetPosition(p); }
    // Inputs as the controller holds them after one agent step.
    struct Inputs {
        float throttle, brake, steer, handbrake;
    };
    // Calls the agent directly and runs no world frame, so consecutive steps see the positions
    // that the test has set.
    Inputs Step() {
        ai->ManualFixedUpdate();
        const VehicleController& v = *car.controller;
        return {v.throttleInput, v.brakeInput, v.steerInput, v.handbrakeInput};
    }
    // Makes the next step refresh the path with `path`.
    void NextPath(std::vector<glm::vec3> path) {
        answers.push_back(std::move(path));
        // The agent asks for a path once a second, so a full second on its timer makes the request
        // due on the very next step.
        ai->elapsed = 1.0f;
    }

    EntityManager* registry = nullptr;
    Person player;
    CharacterControlEntity* control = nullptr;
    Car car;
    TrafficVehicleAI* ai = nullptr;
    // Used from the front, one entry per request.
    std::vector<std::vector<glm::vec3>> answers;
    std::vector<glm::vec3> requests;
};

// Expected steering is the angle divided by 35 degrees and held to -1..1, so 20 degrees gives
// 0.571. At -60 degrees the quotient -1.71 is held to -1 and then changes sign because the car
// reverses, which gives 1. The same steps turn 120 degrees into -1.
TEST_F(AgentTest, SteeringAndDirectionFollowTheAngleToTheTarget) {
    struct Case {
        float degrees;  // positive to the right (+X)
        float throttle, steer;
    } cases[] = {
        {-60, -1, 1},                   // beyond 50 degrees: reverse, steering turned round
        {20, 1, 20.0f / 35.0f},
        {-30, 1, -30.0f / 35.0f},
        {120, -1, -1},
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        const float r = c.degrees * engine::math::kDeg2Rad;
        // Sine goes to X and cosine to Z, so 0 degrees is straight ahead. No path was prepared, so
        // the agent aims at the player, and 60 m is far enough that it neither brakes nor arrives.
        SetPlayer({std::sin(r) * 60, 0, std::cos(r) * 60});
        // Set to a wrong value in each case, so the 40 checked below proves that every driving
        // step writes the limit, reversing included.
        car.controller->maxSpeedForward = 10;
        const Inputs in = Step();
        EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.degrees;
        EXPECT_NEAR(in.steer, c.steer, 1e-3f) << c.degrees;
        EXPECT_EQ(in.brake, 0) << c.degrees;
        EXPECT_EQ(in.handbrake, 0);
        EXPECT_EQ(car.controller->maxSpeedForward, 40.0f) << c.degrees;
    }
}

TEST_F(AgentTest, BrakesInProportionInsideTheBrakingDistance) {
    engine::Time::SetFixedDeltaTime(0.02f);
    // The first corner is 5 m away, outside the 4 m at which a corner counts as reached, so it
    // stays the target. It lies halfway into the 10 m braking distance, hence a brake of 0.5.
    NextPath({{0, 0, 5}, {0, 0, 50}});
    car.controller->m_speed = 20;  // 0.02 s x 25 steps x 20 m/s = 10 m
    car.controller->maxSpeedForward = 12;
    const Inputs in = Step();
    EXPECT_EQ(in.throttle, 0);
    EXPECT_NEAR(in.brake, 0.5f, 0.01f);
    EXPECT_EQ(car.controller->maxSpeedForward, 12.0f);  // not written while braking
}

TEST_F(AgentTest, NearCornersAreSkippedInOneSwitch) {
    // The corner at 3 m is reached at once. Measured from it, the next ones lie 2, 4.5 and 6 m on,
    // so the corners at 5 and 7.5 are passed over and index 3 is taken.
    NextPath({{0, 0, 3}, {0, 0, 5}, {0, 0, 7.5f}, {0, 0, 9}, {0, 0, 30}});
    Step();
    EXPECT_EQ(ai->currentIndex, 3);  // the first corner more than 5 m from the one reached
    EXPECT_EQ(ai->targetPosition, glm::vec3(0, 0, 9));
    // A corner is still left at 30 m, so skipping several at once must not count as arrival.
    EXPECT_FALSE(ai->IsFirstTimeReachedTarget());
}

TEST_F(AgentTest, LastCornerReachedArrivesAfterOneMoreStep) {
    NextPath({{0, 0, 2}});
    // 123 is a marker: stepping the controller overwrites the steer angle, so finding 123
    // afterwards means that the controller was not stepped. Later tests use the same marker.
    car.controller->m_steerAngle = 123;
    Step();
    EXPECT_TRUE(ai->IsFirstTimeReachedTarget());
    EXPECT_NE(car.controller->m_steerAngle, 123);  // stepped this once

    car.controller->m_steerAngle = 123;
    const Inputs in = Step();
    EXPECT_EQ(car.controller->m_steerAngle, 123);  // no step after arrival
    // An arrived agent still writes inputs: no throttle or steering, and both brakes full.
    EXPECT_EQ(in.throttle, 0);
    EXPECT_EQ(in.steer, 0);
    EXPECT_EQ(in.brake, 1);
    EXPECT_EQ(in.handbrake, 1);
}

// Each pair of cases lies just outside and just inside its limit. The walking cases must come
// first, because nothing takes the player out of the second car again.
TEST_F(AgentTest, StopsFifteenMetresFromADriverAndFiveFromAWalker) {
    Car playerCar = MakeCar(World(), glm::vec3(0, 0, 40));
    struct Case {
        bool driving;
        float distance;
        bool arrived;
    } cases[] = {{false, 5.5f, false}, {false, 4.8f, true}, {true, 15.5f, false}, {true, 14.8f, true}};
    for (const Case& c : cases) {
        // Seats the player only once; the second driving case finds him already in control of the
        // car.
        if (c.driving && !control->IsControlEntity()) control->ForceVehicleControl(playerCar.seat);
        const glm::vec3 at{0, 0, c.distance};
        if (c.driving) {
            // The car is moved back by the seat's local offset so that the seat, not the car's
            // origin, lands at the wanted distance. This holds because the player's car is not
            // rotated.
            playerCar.go->GetTransform().SetPosition(at - playerCar.sit->GetLocalPosition());
            player.go->GetTransform().SetPosition(at);
        } else {
            SetPlayer(at);
        }
        // An arrival stays set, so without this a case would start with the result of the one
        // before.
        ai->SetIsFirstTimeReachedTarget(false);
        EXPECT_EQ(ai->IsArrivedOnTarget(), c.arrived) << c.driving << " " << c.distance;
        car.controller->m_steerAngle = 123;
        Step();
        EXPECT_EQ(ai->IsFirstTimeReachedTarget(), c.arrived);
        if (c.arrived) {
            // Differs from reaching the last corner of a path, where the controller is still
            // stepped once in the arriving step.
            EXPECT_EQ(car.controller->m_steerAngle, 123);  // arrival ends the step
        }
    }
}

TEST_F(AgentTest, OnePathRequestASecondAndAnEmptyAnswerKeepsThePath) {
    engine::Time::SetFixedDeltaTime(0.02f);
    const std::vector<glm::vec3> path{{0, 0, 3}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}};
    answers = {path};
    // 49 steps of 0.02 s make 0.98 s, just short of the first request. The two steps after them
    // carry the timer past one second even if the float sum falls slightly below 1 at step 50.
    for (int i = 0; i < 49; ++i) Step();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(ai->currentPath.empty());
    for (int i = 0; i < 2; ++i) Step();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], glm::vec3(0, 0, 100));  // the player, at height 0
    EXPECT_EQ(ai->currentPath, path);
    EXPECT_EQ(ai->currentIndex, 1);  // the first corner lay within 4 m

    // Later answers are empty: the path and its index stay.
    for (int i = 0; i < 105; ++i) Step();
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(ai->currentPath, path);
    EXPECT_EQ(ai->lastPath, path);
    EXPECT_EQ(ai->currentIndex, 1);
}

TEST_F(AgentTest, WithoutALocalCharacterNothingIsWritten) {
    registry->SetLocalCharacter(nullptr);
    car.controller->throttleInput = 0.3f;
    car.controller->m_steerAngle = 123;
    // Makes a path request long overdue, so the empty list below shows that the missing character
    // alone holds it back.
    ai->elapsed = 5;
    Step();
    EXPECT_EQ(car.controller->throttleInput, 0.3f);
    EXPECT_EQ(car.controller->m_steerAngle, 123);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(ai->IsArrivedOnTarget());
}

TEST_F(AgentTest, BadTuningIsLoggedOnceAndHeldSafe) {
    gridtown::testing::LogCapture warnings(engine::LogLevel::Warning);
    // Both zeros would end up as divisors, one for steering and one for braking. The agent must
    // answer with zero steering and full brake, not with infinity or NaN.
    car.controller->maxSteerAngle = 0;
    ai->defaultSlowdownDistance = 0;
    SetPlayer({30, 0, 30});
    for (int i = 0; i < 3; ++i) {
        // Cleared on each pass, so the braking distance worked out from speed stays zero along
        // with the default.
        car.controller->m_speed = 0;
        const Inputs in = Step();
        EXPECT_EQ(in.steer, 0);
        EXPECT_EQ(in.throttle, 0);
        EXPECT_EQ(in.brake, 1);
        EXPECT_TRUE(std::isfinite(in.brake));
    }
    // Three faulty steps would give three lines for each fault if the warning were repeated.
    int steerLines = 0, brakeLines = 0;
    for (const std::string& l : warnings.lines) {
        steerLines += l.find("maxSteerAngle") != std::string::npos;
        brakeLines += l.find("braking distance") != std::string::npos;
    }
    EXPECT_EQ(steerLines, 1);
    EXPECT_EQ(brakeLines, 1);
}

TEST_F(AgentTest, PositionOnPathIsTheNearestPointOfThePolyline) {
    engine::Transform* a = CreateChildAt(nullptr, {-10, 0, 5});
    engine::Transform* b = CreateChildAt(nullptr, {10, 0, 5});
    engine::Transform* c = CreateChildAt(nullptr, {10, 0, 30});
    ai->transforms = {a, b, c};
    // The nearest point lies in the middle of the first leg, so an answer that picked one of the
    // corners would fail.
    EXPECT_EQ(ai->GetPositionOnPath(), glm::vec3(0, 0, 5));
    // From here the second leg is 4 m away at (10, 0, 20), while the first leg comes no closer
    // than its end at (10, 0, 5), about 15.5 m off.
    car.go->GetTransform().SetPosition({14, 0, 20});
    EXPECT_EQ(ai->GetPositionOnPath(), glm::vec3(10, 0, 20));
}

// The police car: agent, auto-drive, engine sound and a seated officer.
class AutoDriveTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        car.go->SetActive(false);
        audio = car.go->AddComponent<CustomVehicleAudio>();
        drive = car.go->AddComponent<AIAutoDrive>();
        car.go->SetActive(true);
        drive->SetTarget(player.character);
        // Counts calls rather than setting a flag, so an arrival reported twice shows up. It is
        // set only here and has to survive ResetAutoDrive.
        drive->SetOnFirstTimeReachedTarget([this] { ++arrivals; });
        officer = MakePerson(World(), *registry, "Officer", false);
        driver = officer.go->AddComponent<TestDriver>();
        // Gives the driver the officer's registered id, which the seat is later expected to
        // report.
        driver->driverId = officer.character->id;
        look = std::make_shared<NPCGraphicData>();
        look->AvatarID = "Police_Officer";
        look->Graphic.address = "templates/weapons/ImpactHit.json";
        StepFrames(1);
    }
    void TearDown() override {
        // A test's hook may hold references to its local variables, which are gone by now, so it
        // must not stay installed while the world is torn down.
        AIAutoDrive::InitDrivingAvatar = nullptr;
        AgentTest::TearDown();
    }
    CustomVehicleAudio* audio = nullptr;
    AIAutoDrive* drive = nullptr;
    Person officer;
    TestDriver* driver = nullptr;
    std::shared_ptr<NPCGraphicData> look;
    int arrivals = 0;
};

TEST_F(AutoDriveTest, SeatsTheOfficerInOrder) {
    std::vector<std::string> order;
    AIAutoDrive::InitDrivingAvatar = [&](engine::GameObject& g) {
        // Writes down the state at the moment of the call: the seat must already be taken and the
        // officer hidden. The single entry expected below also proves that the hook runs once.
        order.push_back(std::string("bake ") + (car.seat->IsHavingDriver() ? "seated" : "free") +
                        (officer.go->ActiveSelf() ? " shown" : " hidden") + (&g == car.go ? " car" : ""));
    };
    drive->SetDriver(look.get(), driver);
    EXPECT_EQ(order, (std::vector<std::string>{"bake seated hidden car"}));
    engine::GameObject* graphic = car.seat->DummySitPos();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->GetTransform().GetParent(), car.sit);
    EXPECT_EQ(graphic->GetTransform().GetLocalPosition(), glm::vec3(0));
    EXPECT_TRUE(graphic->ActiveSelf());
    EXPECT_EQ(car.seat->DriverId(), officer.character->id);
    EXPECT_NE(car.seat->id, 0);
    // The graphic under the seat stands in for the officer, whose own object is switched off.
    EXPECT_FALSE(officer.go->ActiveSelf());
}

TEST_F(AutoDriveTest, ArrivalIsHandledOnceAndReuseDrivesAgain) {
    drive->SetDriver(look.get(), driver);
    engine::GameObject* graphic = car.seat->DummySitPos();
    int stuck = 0;
    drive->SetOnStuck([&] { ++stuck; });
    // 4 m is inside the 5 m limit for a player on foot, so the car arrives without having to drive
    // up first.
    SetPlayer({0, 0, 4});
    StepSeconds(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(stuck, 0);  // nothing raises it
    EXPECT_TRUE(drive->localIsFirstTimeReachedTarget);
    EXPECT_FALSE(car.seat->IsHavingDriver());
    EXPECT_FALSE(graphic->ActiveSelf());
    EXPECT_EQ(car.controller->brakeInput, 1);
    EXPECT_EQ(car.controller->handbrakeInput, 1);

    // Back to the pool and out again.
    car.go->SetActive(false);
    drive->ResetAutoDrive();
    StepFrames(1);
    // The graphic has left the seat, so the `graphic` pointer must not be used from here on.
    EXPECT_EQ(car.sit->ChildCount(), 0);
    // Moved away before the car is switched on, otherwise it would arrive again at once.
    SetPlayer({0, 0, 80});
    car.go->SetActive(true);
    EXPECT_FALSE(ai->IsFirstTimeReachedTarget());
    EXPECT_FALSE(drive->localIsFirstTimeReachedTarget);
    StepSeconds(0.5f);
    EXPECT_EQ(car.controller->throttleInput, 1);
    // Placed relative to the car, which has driven an unknown distance by now.
    SetPlayer({0, 0, car.go->GetTransform().GetPosition().z + 3});
    StepSeconds(0.5f);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(AutoDriveTest, ACarHeldInPlaceReportsItselfStuckOnce) {
    drive->SetDriver(look.get(), driver);
    int stuck = 0;
    drive->SetOnStuck([&] { ++stuck; });
    SetPlayer({0, 0, 80});
    const glm::vec3 held = car.go->GetTransform().GetPosition();
    // Two samples under 1 m apart, stuckCheckInterval (5 s) between them.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Undoes each frame's movement and speed, so the agent keeps pressing the throttle while
        // the samples stay under 1 m apart.
        car.go->GetTransform().SetPosition(held);
        if (auto* rb = car.go->GetComponent<engine::Rigidbody>()) rb->SetVelocity(glm::vec3(0));
        StepFrames(1);
    }
    // Twelve seconds leave room for a second check interval, so a count of 1 shows that the report
    // is not repeated.
    EXPECT_EQ(stuck, 1);
    EXPECT_EQ(arrivals, 0);
    // Being stuck ends the drive through the same flag as an arrival and frees the seat, but the
    // arrival callback stays silent.
    EXPECT_TRUE(drive->localIsFirstTimeReachedTarget);
    EXPECT_FALSE(car.seat->IsHavingDriver());
}

TEST_F(AutoDriveTest, AWreckIsNotDriven) {
    car.health->SetCurrentHP(0);
    // An odd value that has to survive a full second untouched; an agent still at work would
    // overwrite it.
    car.controller->throttleInput = 0.3f;
    StepSeconds(1);
    EXPECT_EQ(car.controller->throttleInput, 0.3f);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(AutoDriveTest, EngineSoundIsFedAfterTheFrame) {
    StepSeconds(1);
    // Exact equality holds only if the sound is fed after the controller's last step; fed earlier,
    // it would lag behind the speed.
    EXPECT_EQ(audio->_accelInput, car.controller->throttleInput);
    EXPECT_EQ(audio->_speed, car.controller->m_speed);
    EXPECT_EQ(audio->_maxSpeed, 40.0f);
    // Rules out a pass in which both speeds are simply zero.
    EXPECT_GT(audio->_speed, 0.5f);
}

// With the band switch on (near the camera) the car must not be stepped a second time: it
// gains speed as it does out of view.
TEST_F(AutoDriveTest, ChasingCarIsSteppedOncePerPhysicsStep) {
    Car twin = MakeCar(World(), glm::vec3(20, 0.3f, 0));
    twin.go->SetActive(false);
    auto* twinAi = twin.go->AddComponent<TrafficVehicleAI>();
    twinAi->targetVehicle = twin.controller;
    twin.go->AddComponent<AIAutoDrive>();
    twin.go->SetActive(true);
    // X = 10 lies midway between the cars at 0 and 20, so both have the same distance to cover and
    // mirrored steering.
    SetPlayer({10, 0, 150});
    StepFrames(1);
    car.controller->ActiveVehicle(true);
    twin.controller->ActiveVehicle(false);
    EXPECT_TRUE(car.controller->IsSelfStepHeld());
    StepSeconds(1.5f);
    const float near = car.go->GetTransform().GetPosition().z, far = twin.go->GetTransform().GetPosition().z;
    // The tolerance below is a tenth of this distance, so the comparison means something only if
    // the twin has really moved.
    EXPECT_GT(far, 1.0f);
    EXPECT_NEAR(near, far, 0.1f * far);

    // Given back on arrival, so the switch holds the brakes.
    SetPlayer({0, 0, near + 3});
    StepFrames(2);
    EXPECT_FALSE(car.controller->IsSelfStepHeld());
}

TEST_F(AutoDriveTest, DestinationStepSteersAndStopsOnce) {
    drive->SetDriver(look.get(), driver);
    // SetUp has already run a frame, so position and speed are reset to make the expected values
    // exact. The quaternion takes w first, which makes this no rotation.
    car.go->GetTransform().SetPositionAndRotation({0, 0.3f, 0}, glm::quat(1, 0, 0, 0));
    car.go->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0));
    drive->SetDestination({10, 0, 10});
    // The point lies at 45 degrees: 10 / sqrt(200) = 0.707 for the sideways part and the same for
    // the forward part.
    EXPECT_NEAR(car.controller->steerInput, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(car.controller->throttleInput, std::sqrt(0.5f), 1e-3f);
    EXPECT_EQ(car.controller->brakeInput, 0);
    // A destination 6 m ahead already counts as arrived, although a walking player is approached
    // to 5 m. The repeated call must not report a second arrival.
    drive->SetDestination({0, 0, 6});
    drive->SetDestination({0, 0, 6});
    EXPECT_EQ(car.controller->throttleInput, 0);
    EXPECT_EQ(car.controller->brakeInput, 1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(car.seat->IsHavingDriver());
}

TEST_F(AutoDriveTest, DetectorListsMaskedObjectsOnce) {
    engine::GameObject* holder = CreateObject("Detector");
    auto* detector = holder->AddComponent<AIAutoDriveDetector>();
    // Only bit 11 is set, so the wall on layer 9 is ignored even though it is the closer object.
    detector->TargetMask = 1 << 11;
    detector->distanceToStop = 8;
    auto collider = [&](const char* name, int layer, glm::vec3 at) {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<engine::SphereCollider>();
    };
    engine::Collider* near = collider("NearPlayer", 11, {0, 0, 5});
    engine::Collider* wall = collider("Wall", 9, {0, 0, 1});
    detector->DetectionUpdate();
    EXPECT_FALSE(detector->OnDetectStop());  // empty: unchanged
    detector->OnTriggerEnter(*near);
    detector->OnTriggerEnter(*near);
    detector->OnTriggerEnter(*wall);
    EXPECT_EQ(detector->colliderList.size(), 1u);
    EXPECT_TRUE(Logged("entered: Wall"));
    detector->DetectionUpdate();
    EXPECT_TRUE(detector->OnDetectStop());
    // 9 m is beyond distanceToStop. The collider is still listed, so the update must measure
    // afresh rather than rely on the enter event.
    near->GetTransform().SetPosition({0, 0, 9});
    detector->DetectionUpdate();
    EXPECT_FALSE(detector->OnDetectStop());
    detector->OnTriggerExit(*near);
    EXPECT_TRUE(detector->colliderList.empty());
    // With the list empty, an update leaves the flag as it was, so a value set by hand stays true.
    detector->SetOnDetectStop(true);
    detector->DetectionUpdate();
    EXPECT_TRUE(detector->OnDetectStop());
}

}  // namespace
