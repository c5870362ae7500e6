/*
 * Checks how a vehicle is put back on track or brought to the player: save point and tow, route
 * reset with its cool-down, phone summon, and the ids given to tutorial cars. The fixtures build a
 * small world in SetUp, and the tests then call the component under test directly or advance it
 * with StepFrames, where a frame at time scale 1 is one physics step of 1/50 s. The reset tests
 * need a seated player before the module shows its button, so they go through Seat first. Time
 * scale and the cutscene hook are shared static state, which the reset fixture restores on the way
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "EntryTestUtil.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/vehicles/ActiveAllCarNonTrafficController.h"
#include "game/vehicles/CustomizeVehicleBuilder.h"
#include "game/vehicles/ListPointForAntiStuckManager.h"
#include "game/vehicles/PhoneContext.h"
#include "game/vehicles/ResetPosNDirectionCarModule.h"
#include "game/vehicles/VehicleManager.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace vehicles_test;
using Route = ListPointForAntiStuckManager;

// Compares by straight-line distance, so the tolerance covers the whole vector and not each axis.
// Euler angles are compared as plain numbers: 359.9 and 0 count as far apart. A NaN fails too,
// since no comparison with it is true.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_LT(glm::distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                              << ", " << b.y << ", " << b.z << ")";
}

// ---- Save point and tow ------------------------------------------------------------------

class SavePointTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        manager = CreateObject("Recovery")->AddComponent<VehicleManager>();
        car = CreateObject("Car");
        StepFrames(1);
    }
    // Drives `seconds` of frames at 1/50 s; the time of the first save-point move, or -1.
    float Drive(float seconds) {
        const glm::vec3 before = manager->savePoint.position;
        float movedAt = -1;
        // Adding 0.5 before the cast rounds to the nearest frame count, because a float product
        // just under a whole number would otherwise lose a frame. Drive(0.02f) gives 1.5, hence
        // one call. The world itself is not stepped here; only UpdateSavePoint runs, so the car
        // stays where MoveCar put it.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) {
            manager->UpdateSavePoint(0.02f, true, car);
            // Keeps only the first move, timed at the end of its frame: a move in the very first
            // call reports 0.02. Only the position is compared, so a new heading at the same spot
            // would go unnoticed.
            if (movedAt < 0 && manager->savePoint.position != before) movedAt = (i + 1) * 0.02f;
        }
        return movedAt;
    }
    void MoveCar(glm::vec3 p) { car->GetTransform().SetPosition(p); }

    VehicleManager* manager = nullptr;
    engine::GameObject* car = nullptr;
};

TEST_F(SavePointTest, TheDrivesStartIsKeptUntilTheCarIsMoreThanFiftyMetresAway) {
    EXPECT_EQ(manager->timeCheck, 5);
    MoveCar({10, 0, 10});
    car->GetTransform().SetEulerAngles({0, 90, 0});
    // A single call is enough, because entering the car takes the save point at once and does not
    // wait for the 5 s check.
    Drive(0.02f);
    EXPECT_TRUE(manager->inCar);
    ExpectNear(manager->savePoint.position, {10, 0, 10});
    ExpectNear(manager->savePoint.eulerAngles, {0, 90, 0}, 1e-3f);

    // A tow right after entering puts the car back where the drive began.
    MoveCar({15, 3, 12});
    car->GetTransform().SetEulerAngles({0, 0, 170});
    VehicleManager::Tow(*car, manager->savePoint);
    ExpectNear(car->GetTransform().GetPosition(), {10, 0, 10});
    ExpectNear(car->GetTransform().GetEulerAngles(), {0, 90, 0}, 1e-3f);

    MoveCar({50, 0, 10});  // 40 m, then a stop
    // 20 s spans several 5 s periods, so the point stays because of the distance and not because
    // no check came round.
    EXPECT_LT(Drive(20), 0) << "40 m never moves the save point";
    MoveCar({70, 0, 10});  // 60 m
    const float movedAt = Drive(6);
    EXPECT_GT(movedAt, 0);
    // The earlier driving leaves the check timer at an unknown phase, so the move may come
    // anywhere within one period. The small slack absorbs rounding in the frame time.
    EXPECT_LE(movedAt, 5.0f + 1e-3f);
    ExpectNear(manager->savePoint.position, {70, 0, 10});

    // On foot the drive ends; the next drive takes a new point at once.
    manager->UpdateSavePoint(0.02f, false, nullptr);
    EXPECT_FALSE(manager->inCar);
    MoveCar({-30, 0, 5});
    // One frame is far shorter than the check period, so the new point can only come from the
    // start of a drive.
    Drive(0.02f);
    ExpectNear(manager->savePoint.position, {-30, 0, 5});
}

TEST_F(SavePointTest, APeriodOfZeroOrLessChecksEveryFrame) {
    for (float period : {0.0f, -1.0f}) {
        manager->timeCheck = period;
        // Ends the previous round's drive. Without it the save point could still lie at 51 m from
        // the last round, and the origin would not be taken as a fresh start.
        manager->Release();
        MoveCar({0, 0, 0});
        Drive(0.02f);
        MoveCar({51, 0, 0});
        // 51 m is just past the limit, and the only call made must already move the point, which
        // gives exactly one frame time.
        EXPECT_FLOAT_EQ(Drive(0.02f), 0.02f) << period;
    }
}

class TowPhysicsTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
    }
    EntityManager* registry = nullptr;
};

TEST_F(TowPhysicsTest, ATowStopsTheLinearMotionAndKeepsTheSpin) {
    Car c = MakeCar(World(), {0, 30, 0});
    auto* body = c.go->GetComponent<engine::Rigidbody>();
    // Gravity would add about 0.2 m/s in a single step, well over the 0.05 limit checked below.
    body->SetUseGravity(false);
    StepFrames(1);
    body->SetVelocity({12, 0, 4});
    body->SetAngularVelocity({0, 2, 0});
    StepFrames(1);
    // The spin is read after a step, so the comparison starts from what the simulation really
    // holds and not from the value written.
    const glm::vec3 spin = body->GetAngularVelocity();
    VehicleManager::Tow(*c.go, positionVehice{{5, 30, 5}, {0, 90, 0}});
    StepFrames(1);
    EXPECT_LT(glm::length(body->GetVelocity()), 0.05f);
    EXPECT_NEAR(body->GetAngularVelocity().y, spin.y, 0.05f);
    ExpectNear(c.go->GetTransform().GetPosition(), {5, 30, 5}, 0.1f);
}

// The move must not depend on a body being there: the transform is still set, and the missing body
// is only reported in the log.
TEST_F(TowPhysicsTest, AnObjectWithoutARigidBodyIsMovedAndLogged) {
    engine::GameObject* plain = CreateObject("Plain");
    VehicleManager::Tow(*plain, positionVehice{{1, 2, 3}, {0, 45, 0}});
    ExpectNear(plain->GetTransform().GetPosition(), {1, 2, 3});
    EXPECT_TRUE(Logged("has no rigid body"));
}

// ---- Anti-stuck route --------------------------------------------------------------------

TEST(AntiStuckRoute, NearestPointOnTheRoute) {
    // A route with a right-angle turn, first along +x and then along +z, so the returned direction
    // tells which segment was chosen.
    const std::vector<glm::vec3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    struct Case {
        const char* name;
        std::vector<glm::vec3> route;
        glm::vec3 query;
        std::optional<glm::vec3> position, direction;
    };
    // The nearest point is clamped to the segment ends, and a tie goes to the earlier segment. For
    // (5, 0, 5) both segments are 5 m away, at (5, 0, 0) and (10, 0, 5), and the first wins. For
    // (10, 0, 25) the projection runs past the end and is held at (10, 0, 10). A repeated point
    // makes a segment of zero length, which has no direction, so a route made only of such
    // segments gives no result.
    const Case cases[] = {
        {"between two segments the earlier wins", corner, {5, 0, 5}, glm::vec3(5, 0, 0), glm::vec3(1, 0, 0)},
        {"beyond the last point", corner, {10, 0, 25}, glm::vec3(10, 0, 10), glm::vec3(0, 0, 1)},
        {"on a vertex", corner, {10, 0, 0}, glm::vec3(10, 0, 0), glm::vec3(1, 0, 0)},
        {"before the first point", corner, {-4, 1, 0}, glm::vec3(0, 0, 0), glm::vec3(1, 0, 0)},
        {"a repeated point is skipped", {{0, 0, 0}, {0, 0, 0}, {0, 0, 8}}, {1, 0, 4}, glm::vec3(0, 0, 4),
         glm::vec3(0, 0, 1)},
        {"one point", {{3, 0, 3}}, {0, 0, 0}, std::nullopt, std::nullopt},
        {"no points", {}, {0, 0, 0}, std::nullopt, std::nullopt},
        {"only repeated points", {{2, 0, 2}, {2, 0, 2}}, {0, 0, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = Route::Nearest(c.route, c.query);
        ASSERT_EQ(hit.has_value(), c.position.has_value());
        // The assertion above has already matched the empty results, so from here on both expected
        // values are set.
        if (!hit) continue;
        ExpectNear(hit->position, *c.position);
        ExpectNear(hit->direction, *c.direction);
        EXPECT_FALSE(std::isnan(hit->position.x) || std::isnan(hit->direction.x));
    }
}

// The reset module with a seated player, a route and the tutorial store.
class ResetModuleTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The cool-down is counted in physics steps, so a scale left over from elsewhere would
        // change every frame count in these tests.
        engine::Time::SetTimeScale(1);
        World().AddSystem(std::make_unique<engine::InputSystem>());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        auto* storeObject = CreateObject("Store");
        store = storeObject->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "ResetModuleTest";
        car = MakeCar(World(), {0, 0.3f, 0}, 0.1f);
        rider = MakeRider(World(), *registry, "Player", true);
        registry->SetLocalCharacter(rider.character);
        {
            // The module is added before its button, image and ring exist. They are all built and
            // assigned inside one batch, which closes with this scope, ahead of the first frame.
            engine::CreationBatch batch(World());
            engine::GameObject* root = CreateObject("ResetCar");
            module = root->AddComponent<ResetPosNDirectionCarModule>();
            engine::GameObject* ui = CreateObject("UI");
            ui->GetTransform().SetParent(&root->GetTransform(), false);
            engine::GameObject* button = CreateObject("Button");
            button->GetTransform().SetParent(&ui->GetTransform(), false);
            engine::GameObject* cool = CreateObject("CoolDown");
            cool->GetTransform().SetParent(&button->GetTransform(), false);
            engine::GameObject* ring = CreateObject("Ring");
            ring->GetTransform().SetParent(&ui->GetTransform(), false);
            module->uiForThisModule = ui;
            module->resetBtn = button->AddComponent<engine::Button>();
            module->coolDown = cool->AddComponent<engine::Image>();
            module->holyRing = ring;
            // One second is 50 physics steps, which the frame counts in the tests rely on.
            module->timeToCountDown = 1;
        }
        StepFrames(2);
    }
    void TearDown() override {
        // The hook is static and may hold a lambda that refers to a local variable of a finished
        // test, so it must be cleared before anything else can call it.
        ResetPosNDirectionCarModule::IsCutscenePlaying = nullptr;
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    void MakeRoute(const std::vector<glm::vec3>& points) {
        engine::CreationBatch batch(World());
        auto* route = CreateObject("Route")->AddComponent<Route>();
        // The order of the list is the direction of travel: a reset faces the car from one point
        // towards the next.
        for (const glm::vec3& p : points) route->points.emplace_back(CreateChildAt(nullptr, p));
    }
    void Seat() {
        rider.interactor->Interact(car.seat);
        // Entering takes several frames. The wait ends once the rider has control and the seat is
        // out of its transition, and gives up after 100 frames so that a stuck entry fails instead
        // of hanging.
        for (int i = 0; i < 100 && !(rider.entry->IsControlEntity() && !car.seat->IsInTransition()); ++i)
            StepFrames(1);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on after
        // a failed Seat.
        ASSERT_TRUE(rider.entry->IsControlEntity());
        StepFrames(1);
    }
    bool Shown() const { return module->uiForThisModule->ActiveSelf(); }
    // Three separate signs have to agree: the button takes clicks, the ring is on and the
    // cool-down image is off. ActiveSelf reads each object's own flag, so a hidden parent does not
    // affect the ring or the image.
    bool Ready() const {
        return module->resetBtn->IsInteractable() && module->holyRing->ActiveSelf() &&
               !module->coolDown->GetGameObject().ActiveSelf();
    }
    void Place(glm::vec3 p, float yaw) {
        car.go->GetTransform().SetPosition(p);
        car.go->GetTransform().SetEulerAngles({0, yaw, 0});
    }

    EntityManager* registry = nullptr;
    AchievementRewardManager* store = nullptr;
    Car car;
    Rider rider;
    ResetPosNDirectionCarModule* module = nullptr;
};

TEST_F(ResetModuleTest, AResetPutsTheCarOnTheRouteFacingAlongItThenCoolsDownInPhysicsSteps) {
    MakeRoute({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}});
    EXPECT_FALSE(Shown()) << "hidden while nobody sits in a car";
    Seat();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Ready());

    // The first segment is about 6 m away at (12, 0, 0) and the second 28 m, so the car goes to
    // the first and faces +x. Its height comes from the route too, which drops the 0.3.
    Place({12, 0.3f, 6}, 200);
    module->resetBtn->Press();
    ExpectNear(car.go->GetTransform().GetPosition(), {12, 0, 0});
    ExpectNear(car.go->GetTransform().Forward(), {1, 0, 0}, 1e-3f);
    // With a route present the reset is finished inside Press, so no frame is stepped before these
    // checks.
    EXPECT_FALSE(module->isReseting);
    EXPECT_FALSE(module->resetBtn->IsInteractable());
    EXPECT_TRUE(module->coolDown->GetGameObject().ActiveSelf());

    StepFrames(25);  // half the cool-down
    EXPECT_NEAR(module->coolDown->fillAmount, 0.5f, 0.03f);
    EXPECT_FALSE(module->holyRing->ActiveSelf());
    // Half speed: half as many physics steps per frame, so half the progress.
    engine::Time::SetTimeScale(0.5f);
    // 20 frames at half speed are 10 physics steps, or 0.2 of the cool-down, which takes the fill
    // from 0.5 to 0.7.
    StepFrames(20);
    EXPECT_NEAR(module->coolDown->fillAmount, 0.7f, 0.03f);
    EXPECT_FALSE(Ready());
    engine::Time::SetTimeScale(1);
    // 15 steps remain; the sixteenth is a spare against rounding.
    StepFrames(16);
    EXPECT_TRUE(Ready());

    // The desktop key is the button (it belongs to the driving controls).
    ASSERT_TRUE(engine::TouchControls::SwitchRig("Car"));
    // Now the second segment is nearer, 5 m against about 20 m, so the car lands at (40, 0, 20)
    // facing +z.
    Place({45, 0.3f, 20}, 0);
    engine::TouchControls::PressKey(ResetPosNDirectionCarModule::kResetKey);
    StepFrames(1);
    engine::TouchControls::ReleaseKey(ResetPosNDirectionCarModule::kResetKey);
    // The tolerance is wider than for the direct click because a whole frame runs between the
    // reset and this check.
    ExpectNear(car.go->GetTransform().GetPosition(), {40, 0, 20}, 0.05f);
    ExpectNear(car.go->GetTransform().Forward(), {0, 0, 1}, 1e-2f);
}

TEST_F(ResetModuleTest, NoCoolDownLengthMeansTheButtonIsReadyAtTheNextStep) {
    MakeRoute({{0, 0, 0}, {40, 0, 0}});
    Seat();
    // A length of zero must not end up as a division by zero in the fill, and a negative one must
    // not lock the button. The click still disables it until the next step.
    for (float length : {0.0f, -3.0f}) {
        module->timeToCountDown = length;
        module->resetBtn->Press();
        EXPECT_FALSE(module->resetBtn->IsInteractable());
        StepFrames(1);
        EXPECT_TRUE(Ready()) << length;
        EXPECT_FALSE(std::isnan(module->coolDown->fillAmount));
    }
}

TEST_F(ResetModuleTest, VisibilityFollowsTheTutorialTheSeatAndCutscenes) {
    Seat();
    EXPECT_TRUE(Shown());
    bool playing = true;
    // The lambda holds the flag by reference, so changing the local variable is enough to start or
    // stop the cutscene.
    ResetPosNDirectionCarModule::IsCutscenePlaying = [&playing] { return playing; };
    StepFrames(1);
    EXPECT_FALSE(Shown()) << "hidden while a cutscene plays";
    playing = false;
    StepFrames(1);
    EXPECT_TRUE(Shown());
    // Once the tutorial is finished the module leaves its visibility alone.
    store->SubMissionTutorialProgress()->FinishGameplayTutorial = true;
    // The module is visible at this point and a cutscene would normally hide it, so staying
    // visible shows that it no longer touches the flag.
    playing = true;
    StepFrames(1);
    EXPECT_TRUE(Shown());
}

TEST_F(ResetModuleTest, WithoutARouteTheResetWaitsAndARouteWithoutSegmentsLeavesTheCar) {
    Seat();
    Place({12, 0.3f, 6}, 30);
    module->resetBtn->Press();
    // Unlike a route with too few points, a missing route keeps the request pending and the car in
    // place.
    EXPECT_TRUE(module->isReseting) << "waits for a route";
    ExpectNear(car.go->GetTransform().GetPosition(), {12, 0.3f, 6}, 0.05f);
    StepFrames(60);
    module->resetBtn->Press();
    // The timer is set to its full length at a click, so straight after Press it equals the
    // configured time.
    EXPECT_FLOAT_EQ(module->currentTime, module->timeToCountDown) << "a later click restarts the cool-down";
}

TEST_F(ResetModuleTest, ARouteOfOnePointNeverMovesTheCarAndSaysSoOnce) {
    MakeRoute({{3, 0, 3}});
    Seat();
    // Capturing starts after Seat, so only lines logged from the clicks onward are counted.
    gridtown::testing::LogCapture log;
    for (int click = 0; click < 2; ++click) {
        Place({12, 0.3f, 6}, 30);
        module->resetBtn->Press();
        const glm::vec3 p = car.go->GetTransform().GetPosition();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
        ExpectNear(p, {12, 0.3f, 6}, 0.05f);
        EXPECT_FALSE(module->isReseting);
        // 60 frames outlast the 50-step cool-down, so the second click finds the button ready.
        StepFrames(60);
    }
    int lines = 0;
    for (const std::string& line : log.lines)
        lines += line.find("no segment") != std::string::npos;
    // Two clicks hit the same useless route, but the message may appear only once.
    EXPECT_EQ(lines, 1);
}

// ---- Phone summon ----------------------------------------------------------------------------

class PhoneSummonTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        // The tape listens before PhoneContext exists, so the single "off" expected in the tests
        // covers start-up as well as Initialize.
        tape.Watch(PhoneEvent::OnCallVehicleAvailable, [](bool on) { return on ? "on" : "off"; });
        {
            engine::CreationBatch batch(World());
            engine::GameObject* go = CreateObject("Recovery");
            go->AddComponent<CustomizeVehicleBuilder>();
            phone = go->AddComponent<PhoneContext>();
            phone->defaultVehicleInfo = {"templates/vehicles/OwnedCar.json", "textures/vehicles/BodyWhite.png",
                                         "templates/vehicles/WheelStock.json", engine::Color(0.2f, 0.4f, 0.8f, 1)};
        }
        StepFrames(1);
    }
    PhoneContext* phone = nullptr;
    gridtown::testing::EventTape tape;
};

TEST_F(PhoneSummonTest, AFailedBuildLeavesTheButtonOffAndCallsDoNothing) {
    phone->defaultVehicleInfo.vehicleRef = "templates/vehicles/NoSuchCar.json";
    phone->Initialize();
    EXPECT_FALSE(phone->IsBuilt());
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"off"}));
    EXPECT_TRUE(Logged("could not be built"));
    // With a local character in place, the calls can only fail for want of a car.
    auto* registry = CreateObject("Registry")->AddComponent<EntityManager>();
    Person p = MakePerson(World(), *registry, "Player", true);
    registry->SetLocalCharacter(p.character);
    phone->OnCallVehicle(5);
    phone->OnCallVehicle(5);
    EXPECT_TRUE(Logged("no car was built"));
    EXPECT_EQ(phone->currentSharedVehicle.Get(), nullptr);
}

TEST_F(PhoneSummonTest, EveryCallMovesTheSameRepairedCarAheadAndUpAlongTheCharactersForward) {
    phone->Initialize();
    ASSERT_TRUE(phone->IsBuilt());
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"off"})) << "no current vehicle: the button stays off";
    engine::GameObject* car = phone->currentSharedVehicle.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->ActiveSelf());

    phone->OnCallVehicle(5);  // no local character: nothing
    EXPECT_FALSE(car->ActiveSelf());

    auto* registry = CreateObject("Registry")->AddComponent<EntityManager>();
    Person p = MakePerson(World(), *registry, "Player", true);
    registry->SetLocalCharacter(p.character);
    // Facing up a steep slope: the car goes along the tilted forward axis.
    p.go->GetTransform().SetPosition({4, 1, -2});
    // A pitch of -30 tilts forward upwards to about (0.87, 0.5, 0). With range 5 and the fixed 3 m
    // lift the car belongs near (8.33, 6.5, -2), and with range 3 near (6.6, 5.5, -2).
    p.go->GetTransform().SetEulerAngles({-30, 90, 0});
    // The car is still inactive here, so the search has to include inactive objects.
    auto* health = car->GetComponentInChildren<VehicleHealth>(true);
    ASSERT_NE(health, nullptr);
    for (float range : {5.0f, 3.0f}) {
        SCOPED_TRACE(range);
        health->SetCurrentHP(0);  // wrecked
        phone->OnCallVehicle(range);
        EXPECT_EQ(phone->currentSharedVehicle.Get(), car);
        EXPECT_TRUE(car->ActiveSelf());
        EXPECT_FLOAT_EQ(health->CurrentHP(), health->maxHP);
        const engine::Transform& who = p.go->GetTransform();
        ExpectNear(car->GetTransform().GetPosition(), who.GetPosition() + who.Forward() * range + glm::vec3(0, 3, 0));
        ExpectNear(car->GetTransform().Forward(), who.Forward(), 1e-3f);
        // Checked before any step, as gravity would add speed. In the second round the car has
        // already been simulated for three frames, so the call has to clear its motion.
        EXPECT_EQ(glm::length(car->GetComponent<engine::Rigidbody>()->GetVelocity()), 0.0f);
        StepFrames(3);
    }
}

// ---- Tutorial cars ---------------------------------------------------------------------------

class TutorialCarsTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        CreateObject("Registry")->AddComponent<EntityManager>();
        store = CreateObject("Store")->AddComponent<AchievementRewardManager>();
        store->bridgeKey = "TutorialCarsTest";
        StepFrames(1);
    }
    AchievementRewardManager* store = nullptr;
};

TEST_F(TutorialCarsTest, ListedCarsGetIdsOnlyWhileTheTutorialIsUnfinished) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        // Set before the cars are created, because the controller reads the flag just once.
        store->SubMissionTutorialProgress()->FinishGameplayTutorial = finished;
        engine::GameObject* cars = engine::Instantiate(engine::TemplateRef{"templates/city/TutorialCars.json"});
        ASSERT_NE(cars, nullptr);
        auto* controller = cars->GetComponent<ActiveAllCarNonTrafficController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->listVehicleInteractives.size(), 2u);
        controller->listVehicleInteractives.emplace_back();  // an empty entry is skipped
        StepFrames(2);
        EXPECT_TRUE(controller->IsDone());
        // An id of 0 means none was given: both cars have one in the first round and neither in
        // the second. The empty entry added above sits at index 2, outside this loop.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(controller->listVehicleInteractives[i]->id != 0, !finished) << i;
        // Checked once: finishing later changes nothing.
        store->SubMissionTutorialProgress()->FinishGameplayTutorial = !finished;
        StepFrames(2);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(controller->listVehicleInteractives[i]->id != 0, !finished) << i;
        // Removes this round's cars at once, so the next round starts from a fresh instance.
        engine::World::DestroyImmediate(cars);
    }
    // A controller with nothing listed must still report that it is done, and without logging an
    // error.
    auto* empty = CreateObject("Empty")->AddComponent<ActiveAllCarNonTrafficController>();
    StepFrames(2);
    EXPECT_TRUE(empty->IsDone());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
