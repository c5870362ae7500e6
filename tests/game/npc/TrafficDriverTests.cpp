/*
 * Spawns traffic cars with an NPC at the wheel and checks how the driver is seated, handed over
 * and thrown out. TrafficCopies runs the traffic system, the vehicle pool and the pedestrian pool
 * on one object over real content; traffic starts once the pedestrian pool has been initialized
 * and a frame has passed. When the player interacts with a traffic car, a pooled copy takes over
 * its state and driver, while the car goes back for reuse. DriverTest leaves traffic out: it seats
 * one hand-built NPC in bare cars and reads the throw from a recording avatar.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficSystem.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/NPCTrafficDriver.h"
#include "engine/core/Layers.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"
#include "game/npc/ragdoll/RagdollMechanic.h"
#include "game/npc/TrafficPedestrianSystem.h"
#include "game/characters/NPCGraphicData.h"
#include "game/vehicles/TrafficDataLibrary.h"
#include "game/vehicles/TrafficVehicleCustomizeDefault.h"
#include "game/vehicles/TrafficVehicleDriverAgent.h"
#include "game/vehicles/TrafficVehicleSystem.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/game/vehicles/VehicleTestUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::TrafficSystem;

// A throw-out recorder in place of the pedestrian's ragdoll.
class RecordingAvatar : public NPCRagdollAvatar {
    // Pairs with the GT_DEFINE_TYPE at the end of the file; a change of base class has to be made
    // here as well.
    GT_TYPE(RecordingAvatar, NPCRagdollAvatar)
public:
    // Keeps the arguments for the test to read and makes no ragdoll. The rotation is ignored, so
    // no test here can check it.
    engine::GameObject* SpawnRagdoll(const glm::vec3& position, const glm::quat&, const glm::vec3& dir, float force,
                                     bool isDead) override {
        ++spawned;
        at = position;
        direction = dir;
        thrownWith = force;
        dead = isDead;
        // Falls back on the avatar's own object, so the caller gets a non-null result even when no
        // body was set.
        return body ? body : &GetGameObject();
    }
    int spawned = 0;
    engine::GameObject* body = nullptr;
    glm::vec3 at{0}, direction{0};
    float thrownWith = 0;
    // Starts as true so that a later false can only have come from a SpawnRagdoll call.
    bool dead = true;
};

// The city's traffic trio over the real lanes and models, with no city around it.
class TrafficCopies : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        anchor = CreateObject("Anchor");
        engine::GameObject* host = CreateObject("Traffic");
        {
            // Components are added and their fields filled within one batch, which closes before
            // the first frame is stepped.
            engine::CreationBatch batch(World());
            traffic = host->AddComponent<TrafficSystem>();
            traffic->anchor = &anchor->GetTransform();
            // No cars of its own: the tests place theirs through SpawnCar, and one of them relies
            // on Cars().front() being that car.
            traffic->count = 0;
            // Wide enough to keep distance from the anchor out of these tests.
            traffic->despawnRadius = 10000;
            // A single template, so a spawned car is of the kind whose copies the tests ask for as
            // "traffic_vehicle_1".
            traffic->templates = {{engine::TemplateRef{"templates/vehicles/traffic/TrafficVehicle1.json"}, 1}};
            pool = host->AddComponent<TrafficVehicleSystem>();
            pool->_library = engine::ContentDatabase::Get().LoadAsset<TrafficDataLibrary>("data/vehicles/TrafficDataLibrary.json");
            pedestrians = host->AddComponent<TrafficPedestrianSystem>();
            pedestrians->pedestrianPool = {engine::ContentDatabase::Get().LoadAsset<NPCGraphicData>("data/npc/PedestrianMan.json")};
            agents = host->AddComponent<PedestrianPoolingManager>();
            agents->pedestrianDataPool =
                engine::ContentDatabase::Get().LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
            agents->agentTemplate = engine::TemplateRef{"templates/npc/PedestrianAgent.json"};
            // One agent in the pool to begin with; the reuse test expects PoolSize() to be 1 still
            // after two spawns.
            agents->initSize = 1;
            agents->agentSizePerGroup = 0;
        }
        EXPECT_FALSE(traffic->IsRunning()) << "traffic waits for the pedestrian pool";
        // A frame alone must not start traffic; what it waits for is the Initialize call below.
        StepFrames(1);
        EXPECT_FALSE(traffic->IsRunning());
        agents->Initialize();
        StepFrames(1);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can take running
        // traffic for granted.
        ASSERT_TRUE(traffic->IsRunning());
        player = vehicles_test::MakePerson(World(), *registry, "Player", true);
    }
    // A traffic car with its NPC driver on a lane of the city.
    VehicleInteractive* SpawnCar(float s = 10) {
        // Takes the first entry of kind Lane, passing over the other kinds. The search has no end
        // check, so the graph must hold at least one lane.
        int lane = 0;
        while (traffic->Graph().At(lane).kind != engine::LaneGraph::Kind::Lane) ++lane;
        engine::GameObject* car = traffic->SpawnAt(lane, s, 0);
        return car ? car->GetComponent<VehicleInteractive>() : nullptr;
    }
    // Finds the copy that a swap has put into the world: pooled copies at rest are inactive, so
    // the first active one in the group is taken. The id must name an existing group, and the
    // result is null when no copy is out.
    engine::GameObject* ActiveCopy(const std::string& id) {
        for (const auto& m : pool->GetInstanceGroup(id)->instanceGroup)
            if (m && m->ActiveInHierarchy()) return m.Get();
        return nullptr;
    }
    EntityManager* registry = nullptr;
    engine::GameObject* anchor = nullptr;
    TrafficSystem* traffic = nullptr;
    TrafficVehicleSystem* pool = nullptr;
    TrafficPedestrianSystem* pedestrians = nullptr;
    PedestrianPoolingManager* agents = nullptr;
    vehicles_test::Person player;
};

// Spawns, removes and spawns again. The second car must be the same pooled object with the same
// driver, which shows that seating happens once per car and not once per spawn.
TEST_F(TrafficCopies, TrafficCarsComeWithADriverOnce) {
    VehicleInteractive* seat = SpawnCar();
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->IsHavingDriver());
    ASSERT_NE(seat->DummySitPos(), nullptr);
    // The seated figure is a separate object parented to the sit point, while the driver's own
    // object is switched off.
    EXPECT_TRUE(seat->DummySitPos()->GetTransform().IsChildOf(seat->SitPoint.Get()));
    auto* driver = dynamic_cast<NPCTrafficDriver*>(seat->_interactiveDriver.Get());
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsDriving());
    EXPECT_FALSE(driver->GetGameObject().ActiveSelf());
    // Control component 0 is the seated state; DriverTest sees 29 once the driver is up again.
    EXPECT_EQ(static_cast<int>(driver->character->ControlComponent()), 0);
    // Pooled and reused with its driver in place: not seated again.
    const int id = seat->DriverId();
    traffic->RemoveVehicle(&seat->GetGameObject());
    VehicleInteractive* again = SpawnCar();
    EXPECT_EQ(again, seat);
    EXPECT_EQ(again->DriverId(), id);
    // A second seating would have needed another agent, and the pool would have grown past its
    // first one.
    EXPECT_EQ(agents->PoolSize(), 1);
}

// The swap: the copy takes the traffic car's hit points, colour, pose and driver; the traffic
// car leaves traffic and comes back with a fresh driver.
TEST_F(TrafficCopies, TakingATrafficCarSwapsItForADrivableCopy) {
    VehicleInteractive* seat = SpawnCar();
    ASSERT_NE(seat, nullptr);
    // Lets the car run for a while, so the copy is compared with a car in use and not with one
    // just placed.
    StepSeconds(0.5f);
    engine::GameObject* car = &seat->GetGameObject();
    // A value set by hand, so that finding 30 on the copy shows it was carried over.
    seat->Health()->SetCurrentHP(30);
    auto* color = car->GetComponentInChildren<TrafficVehicleCustomizeDefault>(true);
    color->ChangeColor(engine::Color(0.1f, 0.8f, 0.3f, 1));
    auto* driver = dynamic_cast<NPCTrafficDriver*>(seat->_interactiveDriver.Get());
    engine::GameObject* graphic = seat->DummySitPos();
    // Pose, rotation and count are taken by value before the swap, since the swap takes the car
    // out of traffic and the originals can't be relied on afterwards.
    const glm::vec3 pose = car->GetTransform().GetPosition();
    const glm::quat turn = car->GetTransform().GetRotation();
    const int active = traffic->ActiveCount();

    player.interactor->Interact(seat);

    engine::GameObject* copy = ActiveCopy("traffic_vehicle_1");
    ASSERT_NE(copy, nullptr);
    auto* copySeat = copy->GetComponent<VehicleInteractive>();
    EXPECT_FLOAT_EQ(copy->GetComponent<VehicleHealth>()->CurrentHP(), 30);
    EXPECT_EQ(copy->GetComponentInChildren<TrafficVehicleCustomizeDefault>(true)->TargetColor(), color->TargetColor());
    EXPECT_LT(glm::length(copy->GetTransform().GetPosition() - pose), 1e-3f);
    // The absolute value is needed because q and -q are the same rotation. A dot product of 0.9999
    // allows about 1.6 degrees of difference, as 2 * acos(0.9999) is roughly 0.028 rad.
    EXPECT_GT(std::fabs(glm::dot(copy->GetTransform().GetRotation(), turn)), 0.9999f);
    // Speed is not part of what is handed over: the copy starts at rest.
    EXPECT_LT(glm::length(copy->GetComponent<engine::Rigidbody>()->GetVelocity()), 1e-3f);
    // At this moment the copy knows two people: its interactive driver is still the NPC, while its
    // driver id is already the player's.
    EXPECT_EQ(copySeat->_interactiveDriver.Get(), driver);
    EXPECT_EQ(copySeat->DriverId(), player.character->id) << "the player's entry runs on the copy";
    EXPECT_EQ(copySeat->DummySitPos(), graphic);
    EXPECT_TRUE(graphic->GetTransform().IsChildOf(copySeat->SitPoint.Get()));
    // The traffic car is out of traffic, and re-seated for its next drive.
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_EQ(traffic->ActiveCount(), active - 1);
    EXPECT_TRUE(seat->IsHavingDriver());
    // The reseated car has a driver again, but a different one, as the first went along with the
    // copy.
    EXPECT_NE(seat->_interactiveDriver.Get(), driver);
}

// Calls TransferID directly, without a player, to look at the state between the two seats that a
// full swap passes over.
TEST_F(TrafficCopies, HandOverLeavesTheOldSeatOnlyItsDriverId) {
    VehicleInteractive* seat = SpawnCar();
    engine::GameObject* copy = nullptr;
    ASSERT_TRUE(pool->GetAvailableInstance("traffic_vehicle_1", copy));
    // The pool hands the copy out without putting it to use; switching it on is left to the
    // caller.
    copy->SetActive(true);
    auto* copySeat = copy->GetComponent<VehicleInteractive>();
    const int npc = seat->DriverId();
    ASSERT_TRUE(seat->TransferID(copySeat));
    // The id stays on both seats, while the entity and the driver reference are cleared on the old
    // one. Code that asks the old seat who drives must not take the id alone as proof of a driver.
    EXPECT_EQ(seat->DriverId(), npc);
    EXPECT_EQ(seat->DriverEntity(), nullptr);
    EXPECT_EQ(seat->_interactiveDriver.Get(), nullptr);
    EXPECT_EQ(copySeat->DriverId(), npc);
    // The car is still listed in traffic after the hand-over, but stopped. front() is the car
    // spawned above because traffic adds none itself.
    EXPECT_EQ(TrafficSystem::Instance()->Cars().front().state, TrafficSystem::CarState::Stopped);
}

TEST_F(TrafficCopies, SwapWithoutASeatedGraphicStillCompletes) {
    VehicleInteractive* seat = SpawnCar();
    // Removes the seated figure and the reference to it, so the swap finds nothing to move to the
    // copy and must still put the player in and retire the car.
    seat->ClearSitPoint();
    seat->SetDummySitPos(nullptr);
    player.interactor->Interact(seat);
    engine::GameObject* copy = ActiveCopy("traffic_vehicle_1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<VehicleInteractive>()->DriverId(), player.character->id);
    EXPECT_FALSE(seat->GetGameObject().ActiveSelf());
}

// With every copy out a new one is made; it keeps its template's lifetime flag (clear), so it
// never expires. The pool's own copies count down only after having been in range.
TEST_F(TrafficCopies, CopyLifetimeFollowsTheBands) {
    engine::GameObject* first = nullptr;
    ASSERT_TRUE(pool->GetAvailableInstance("traffic_vehicle_1", first));
    // Switched on before the second request, so that request meets a copy in use and the pool has
    // to make another.
    first->SetActive(true);
    engine::GameObject* extra = nullptr;
    ASSERT_TRUE(pool->GetAvailableInstance("traffic_vehicle_1", extra));
    ASSERT_NE(extra, first);
    extra->SetActive(true);
    EXPECT_TRUE(first->GetComponent<TrafficVehicleDriverAgent>()->UseLifeTime());
    EXPECT_FALSE(extra->GetComponent<TrafficVehicleDriverAgent>()->UseLifeTime());

    // One run of the countdown: the bands are reported in order, with -1 for culled and 0 or above
    // for in range, then time passes in equal steps.
    struct Case {
        const char* what;
        std::vector<int> bands;
        float life;
        float step;
        bool expires;
    };
    const Case cases[] = {
        {"culled only", {-1}, 30, 0.02f, false},
        {"in range, then culled", {0, -1}, 30, 0.02f, true},
        {"in range", {1}, 30, 0.02f, false},
        {"culled, back in range", {0, -1, 0}, 30, 0.02f, false},
        {"countdown lands on 0", {0, -1}, 1, 0.25f, true},
    };
    auto* agent = first->GetComponent<TrafficVehicleDriverAgent>();
    for (const Case& c : cases) {
        // The cases share one copy. An expired case leaves it switched off with its counter
        // advanced, so each run first restores the object and the countdown fields.
        first->SetActive(true);
        agent->life = c.life;
        agent->currentLifeTime = 0;
        agent->onLifeTimeCount = false;
        for (int band : c.bands) agent->OnBandChanged(band);
        // 30 / 0.02 gives 1500 steps and 1 / 0.25 gives 4. Quarters add up exactly in floating
        // point, so the last case meets its limit exactly and shows that reaching it is enough to
        // expire.
        const int steps = static_cast<int>(c.life / c.step);
        for (int i = 0; i < steps && first->ActiveSelf(); ++i) agent->LifeTimeStep(c.step);
        EXPECT_EQ(!first->ActiveSelf(), c.expires) << c.what;
    }
    auto* extraAgent = extra->GetComponent<TrafficVehicleDriverAgent>();
    extraAgent->OnBandChanged(0);
    extraAgent->OnBandChanged(-1);
    // 2000 steps of 0.02 s make 40 s, longer than the 30 s used above, after the same bands that
    // let the pool's own copy expire.
    for (int i = 0; i < 2000; ++i) extraAgent->LifeTimeStep(0.02f);
    EXPECT_TRUE(extra->ActiveSelf());
}

TEST_F(TrafficCopies, GraphicLookupMissesAndRepeatedIdsAreSafe) {
    // Has to exist before the first lookup, since the count at the end covers errors from the
    // whole test.
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(pool->VehicleGraphic("traffic_vehicle_9"), nullptr);
    EXPECT_NE(pool->VehicleGraphic("traffic_vehicle_1"), nullptr);
    auto library = std::make_shared<TrafficDataLibrary>();
    // Both records are copies, so giving the second one the first one's id leaves the shared
    // library asset as it was. The library must hold at least two vehicles.
    VehicleData a = pool->_library->vehicleData[0];
    VehicleData b = pool->_library->vehicleData[1];
    b.VehicleID = a.VehicleID;
    library->vehicleData = {a, b};
    auto* other = CreateObject("Pool2")->AddComponent<TrafficVehicleSystem>();
    other->_library = library;
    other->Initialization();
    // Two records with one id make one group, and the check below shows that the first record's
    // graphic is the one kept.
    EXPECT_EQ(other->groupList.size(), 1u);
    ASSERT_NE(other->VehicleGraphic(a.VehicleID), nullptr);
    EXPECT_EQ(other->VehicleGraphic(a.VehicleID)->address, a.GraphicVehicle.address);
    EXPECT_GE(log.lines.size(), 2u);
}

// The pedestrian at the wheel: seated, thrown out by a hijacker, up again.
class DriverTest : public gridtown::testing::WorldFixture {
protected:
    // Builds the NPC by hand with the parts a hijack touches: character, health, recording avatar
    // and driver. The id is requested and stored before the driver is initialized.
    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        {
            engine::CreationBatch batch(World());
            npc = CreateObject("Npc");
            character = npc->AddComponent<Character>();
            npc->AddComponent<EntityHealth>()->MaxHP = 100;
            avatar = npc->AddComponent<RecordingAvatar>();
            driver = npc->AddComponent<NPCTrafficDriver>();
            // The pool body the avatar hands out, bare: its hand-back is the ragdoll tests' part.
            avatar->body = CreateObject("Body");
            mechanic = avatar->body->AddComponent<RagdollMechanic>();
        }
        int id = 0;
        registry->RequestID(npc, id);
        // RequestID reports the id through its reference argument; the test copies it to the
        // character itself.
        character->id = id;
        driver->Initialize();
    }
    EntityManager* registry = nullptr;
    engine::GameObject* npc = nullptr;
    Character* character = nullptr;
    RecordingAvatar* avatar = nullptr;
    RagdollMechanic* mechanic = nullptr;
    NPCTrafficDriver* driver = nullptr;
};

TEST_F(DriverTest, ThrownOutAlongTheSeatToTheDoorThenUpAgain) {
    struct Case {
        bool bike;
        std::string avatarId;
        float force;  // 0: no ragdoll
    };
    // A car throws with 25 and a bike with 150. The empty avatar id comes last because it leaves
    // the driver seated, whereas the other cases end with the driver out and up.
    for (const Case& c : {Case{false, "Pedestrian_Man", 25}, Case{true, "Pedestrian_Man", 150}, Case{false, "", 0}}) {
        vehicles_test::Car car = vehicles_test::MakeCar(World());
        car.seat->isBike = c.bike;
        car.seat->SetTargetAvatar(c.avatarId);
        car.seat->SetDriver(driver);
        EXPECT_TRUE(driver->IsDriving());
        EXPECT_EQ(static_cast<int>(character->ControlComponent()), 0);
        // The avatar is shared by the cases, so its count is cleared to make 1 mean this throw.
        avatar->spawned = 0;
        car.seat->ForceDriverOut(4242);
        if (c.force == 0) {
            EXPECT_EQ(avatar->spawned, 0);
            EXPECT_TRUE(driver->IsDriving()) << "an empty avatar id ends nothing";
            continue;
        }
        ASSERT_EQ(avatar->spawned, 1);
        EXPECT_FLOAT_EQ(avatar->thrownWith, c.force);
        EXPECT_FALSE(avatar->dead);
        // The throw direction is the plain difference from seat to door. It is not normalized, so
        // its length is compared too.
        const glm::vec3 along = car.enter->GetPosition() - car.sit->GetPosition();
        EXPECT_LT(glm::length(avatar->direction - along), 1e-4f);
        EXPECT_LT(glm::length(avatar->at - car.sit->GetPosition()), 1e-4f);
        EXPECT_FALSE(driver->IsDriving());
        // The hijacker's id and the hijack flag land on the body that the avatar returned, which
        // is why the fixture gives it a RagdollMechanic.
        EXPECT_EQ(mechanic->LastAttackerId, 4242);
        EXPECT_TRUE(mechanic->HijackDriver);
        // The bare body doesn't get up by itself here, so the test reports it to the driver
        // directly.
        driver->RagdollOnGetUp(mechanic);
        EXPECT_EQ(static_cast<int>(character->ControlComponent()), 29);
        EXPECT_TRUE(driver->IsCarHijacking);
        // Only the range 0 to 2 is checked, not which of the three values was chosen.
        EXPECT_GE(driver->AfterHijackIndex, 0);
        EXPECT_LE(driver->AfterHijackIndex, 2);
        // Cleared by hand, so the next case sees true only if its own throw sets the flag.
        mechanic->HijackDriver = false;
    }
}

// Five calls give three events: the repeated true and the repeated false are dropped. The first
// true does raise one, so the state before it counts as not arguing.
TEST_F(DriverTest, ArgueEventsOnlyOnChange) {
    std::vector<bool> raised;
    driver->OnArgueEvt.Add([&](bool v) { raised.push_back(v); });
    for (bool v : {true, true, false, false, true}) driver->PlayArgueState(v);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
}

}  // namespace

// Stands outside the unnamed namespace, whose names remain visible in the rest of this file.
GT_DEFINE_TYPE(RecordingAvatar, "TrafficTestRecordingAvatar") {}
