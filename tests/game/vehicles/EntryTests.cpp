#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "EntryTestUtil.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterEntityControlGraphic.h"
#include "game/framework/GameWorldEvent.h"
#include "game/vehicles/VehicleSeatLink.h"
#include "tests/support/EventTape.h"

using namespace vehicles_test;

namespace {

// A power of two, so progress thresholds fall on exact frames.
constexpr float kDt = 1.0f / 32.0f;

class EntryTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Time::SetTimeScale(1);
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        car = MakeCar(World());
        rider = MakeRider(World(), *registry, "Player", true);
        StepFrames(1);  // starts: the entry binds to its interactor
        car.seat->OnOpenDoorEvt.Add([this] { doorLog.push_back("open " + std::to_string(frame)); });
        car.seat->OnCloseDoorEvt.Add([this] { doorLog.push_back("close " + std::to_string(frame)); });
    }
    void TearDown() override {
        GameWorldEvent::OnVehicleTheftEvent.Clear();
        WorldFixture::TearDown();
    }
    // Runs the entry's own step by hand, frame by frame, with an exact delta.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            rider.entry->ProcessUpdate(kDt);
        }
    }
    float DistanceTo(const engine::Transform* t) const {
        return glm::distance(rider.go->GetTransform().GetPosition(), t->GetPosition());
    }
    RecordingDriver* SeatAnNpcDriver() {
        engine::GameObject* npc = CreateObject("Npc");
        auto* driver = npc->AddComponent<RecordingDriver>();
        npc->AddComponent<Character>();
        registry->RequestID(npc, driver->driverId);
        car.seat->SetDriver(driver);
        car.seat->_currentInteractTime = 0;
        return driver;
    }

    EntityManager* registry = nullptr;
    Car car;
    Rider rider;
    int frame = 0;
    std::vector<std::string> doorLog;
};

// Entering a free car with an interaction time of 2 s: placed at the entry point, door open after
// 0.4 s, moving from 0.7 s, door shut after 1.2 s, seated when the interaction runs out.
TEST_F(EntryTest, FreeCarEntryFollowsItsProgressThresholdsFrameByFrame) {
    gridtown::testing::EventTape events;
    events.Watch(rider.entry->RequestSwitchEvt(), [&](const RequestSwitchControl& r) {
        return r.DetectionType == DetectionType::VEHICLE && r.TargetSwitch.Get() == car.seat ? "switch"
                                                                                             : "bad switch";
    });
    events.Watch(rider.entry->OnEntranceEvt, "entrance");
    events.Watch(rider.entry->GettingVehicleEvt,
                 [&](IVehicleController* v) { return v == car.controller ? "vehicle" : "bad vehicle"; });

    rider.interactor->Interact(car.seat);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"switch", "entrance", "vehicle"}));
    EXPECT_EQ(rider.character->ControlComponent(), 0);
    EXPECT_FALSE(rider.entry->HijackVehicle());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), car.enter);
    EXPECT_LT(DistanceTo(car.enter), 1e-4f);
    EXPECT_TRUE(rider.entry->IsInTransition());

    const glm::vec3 start = rider.go->GetTransform().GetPosition();
    int firstMove = -1;
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        if (firstMove < 0 && glm::distance(rider.go->GetTransform().GetPosition(), start) > 1e-5f)
            firstMove = frame;
    }
    // p = frame / 64: opens at p > 0.2 (frame 13, 0.406 s), moves at p > 0.35 (frame 23, 0.719 s),
    // shuts at p > 0.6 (frame 39, 1.219 s).
    EXPECT_EQ(doorLog, (std::vector<std::string>{"open 13", "close 39"}));
    EXPECT_EQ(firstMove, 23);
    EXPECT_FALSE(rider.entry->IsInTransition());
    EXPECT_FALSE(rider.entry->IsControlEntity());

    rider.entry->OnEndInteraction();
    EXPECT_TRUE(rider.entry->IsControlEntity());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), car.sit);
    EXPECT_EQ(rider.go->GetTransform().GetLocalPosition(), glm::vec3(0));
}

// Hijack and motorbike thresholds side by side: when the driver is thrown out, when the rider
// starts moving, and the door frames of a car.
TEST_F(EntryTest, HijackAndBikeThresholds) {
    struct Case {
        bool bike, hijack;
        int throwFrame, moveFrame;
        std::vector<std::string> doors;
    };
    const Case cases[] = {
        {false, true, 20, 36, {"open 13", "close 55"}},  // p > 0.3, > 0.55, door at > 0.2 and > 0.85
        {true, false, -1, 7, {}},                        // p > 0.1
        {true, true, 7, 29, {}},                         // p > 0.1, > 0.45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bike ? "bike" : "car") + (c.hijack ? " hijack" : ""));
        car = MakeCar(World());
        car.seat->isBike = c.bike;
        doorLog.clear();
        frame = 0;
        car.seat->OnOpenDoorEvt.Add([this] { doorLog.push_back("open " + std::to_string(frame)); });
        car.seat->OnCloseDoorEvt.Add([this] { doorLog.push_back("close " + std::to_string(frame)); });
        RecordingDriver* npc = c.hijack ? SeatAnNpcDriver() : nullptr;
        int thefts = 0;
        GameWorldEvent::OnVehicleTheftEvent.Clear();
        GameWorldEvent::OnVehicleTheftEvent.Add([&](int seat, int thief) {
            EXPECT_EQ(seat, car.seat->id);
            EXPECT_EQ(thief, rider.character->id);
            ++thefts;
        });

        rider.interactor->CanInteract = true;
        rider.interactor->Interact(car.seat);
        EXPECT_EQ(rider.entry->HijackVehicle(), c.hijack);
        EXPECT_EQ(thefts, c.hijack ? 1 : 0);
        // The seat's own entry runs a second longer on a hijack.
        EXPECT_FLOAT_EQ(car.seat->_currentInteractTime, c.hijack ? 3.0f : 2.0f);

        const glm::vec3 start = rider.go->GetTransform().GetPosition();
        int firstMove = -1, thrown = -1;
        for (int i = 0; i < 64; ++i) {
            Frames(1);
            if (npc && thrown < 0 && !npc->releasedFor.empty()) thrown = frame;
            if (firstMove < 0 && glm::distance(rider.go->GetTransform().GetPosition(), start) > 1e-5f)
                firstMove = frame;
        }
        EXPECT_EQ(thrown, c.throwFrame);
        if (npc) {
            EXPECT_EQ(npc->releasedFor, std::vector<int>{rider.character->id});  // once
        }
        EXPECT_EQ(firstMove, c.moveFrame);
        EXPECT_EQ(doorLog, c.doors);
        rider.entry->OnEndInteraction();
        car.seat->ForceReleaseControl();  // back on foot for the next case
        ASSERT_EQ(rider.entry->CurrentSeatEntity(), nullptr);
    }
}

// The exit door opens once below progress 0.6 and shuts once from 0.6: opening and closing are
// edge-triggered, so overlapping ranges would swing it every frame.
TEST_F(EntryTest, NormalExitOpensTheDoorOnceAndShutsItOnce) {
    rider.interactor->Interact(car.seat);
    Frames(64);
    rider.entry->OnEndInteraction();
    car.seat->_currentInteractTime = 0;
    doorLog.clear();
    frame = 0;
    gridtown::testing::EventTape events;
    events.Watch(rider.entry->OnReleaseEvt, "release");
    events.Watch(rider.entry->OnEndReleaseEvt, "end release");
    events.Watch(rider.entry->OnForceReleaseEvt, "complete");

    car.seat->ReleaseControl(nullptr);
    EXPECT_EQ(events.entries, std::vector<std::string>{"release"});
    EXPECT_FALSE(rider.entry->IsControlEntity());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), car.sit);  // walks out from the seat
    Frames(65);
    // p = frame / 64: opens in the first frame, shuts at frame 39 (p = 0.609 >= 0.6).
    EXPECT_EQ(doorLog, (std::vector<std::string>{"open 1", "close 39"}));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"release", "end release"}));
    EXPECT_LT(DistanceTo(car.enter), 0.05f);

    car.seat->ProcessUpdate(2.1f);  // the seat's exit timer runs out: release completion
    EXPECT_EQ(events.entries.back(), "complete");
    EXPECT_EQ(rider.character->ControlComponent(), CharacterControlEntity::kOnFootFlags);
    EXPECT_EQ(rider.go->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(rider.entry->CurrentSeatEntity(), nullptr);
}

// A forced release: OnForceReleaseEvt twice (at once and at completion), the rider left
// unparented where it sat, facing world forward, with the on-foot flags.
TEST_F(EntryTest, ForcedReleaseLeavesTheRiderWhereItSat) {
    rider.interactor->Interact(car.seat);
    Frames(64);
    rider.entry->OnEndInteraction();
    int forced = 0;
    rider.entry->OnForceReleaseEvt.Add([&] { ++forced; });
    car.go->GetTransform().SetRotation(engine::math::AngleAxis(90, glm::vec3(0, 1, 0)));

    car.seat->ForceReleaseControl();
    EXPECT_EQ(forced, 2);
    EXPECT_FALSE(rider.entry->IsControlEntity());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), nullptr);
    EXPECT_LT(glm::distance(rider.go->GetTransform().GetPosition(), car.sit->GetPosition()), 1e-4f);
    EXPECT_LT(glm::distance(rider.go->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1e-4f);
    EXPECT_EQ(rider.character->ControlComponent(), CharacterControlEntity::kOnFootFlags);

    // The seat's second release (its exit timer) finds the rider already unbound.
    car.seat->ProcessUpdate(3);
    EXPECT_EQ(forced, 2);
}

// A traffic car hands its entry over to a drivable copy: the first seat's events must not reach
// the rider any more (a later NPC release there would otherwise pull the player out of the copy).
TEST_F(EntryTest, HandOverToACopyUnbindsTheFirstSeat) {
    Car copy = MakeCar(World(), glm::vec3(10, 0.3f, 0));
    rider.interactor->Interact(car.seat);
    rider.entry->OnInteractWithInteractive(copy.seat->id);  // the second set-up, on the copy
    ASSERT_EQ(rider.entry->CurrentSeatEntity(), copy.seat);
    Frames(64);
    rider.entry->OnEndInteraction();

    car.seat->ForceReleaseControl();
    EXPECT_TRUE(rider.entry->IsControlEntity());
    EXPECT_EQ(rider.entry->CurrentSeatEntity(), copy.seat);
    EXPECT_EQ(rider.go->GetTransform().GetParent(), copy.sit);
}

// Getting out beside a pickup: the pickup's interaction ends while the rider walks out, and that
// must not put the rider back in the seat.
TEST_F(EntryTest, APickupInteractionDuringTheExitDoesNotSeatTheRiderAgain) {
    rider.interactor->Interact(car.seat);
    Frames(64);
    rider.entry->OnEndInteraction();
    ASSERT_TRUE(rider.entry->IsControlEntity());
    car.seat->_currentInteractTime = 0;
    car.seat->ReleaseControl(nullptr);
    engine::GameObject* pickup = CreateObject("Pickup");
    int pickupId = 0;
    registry->RequestID(pickup, pickupId);
    for (int step = 0; step < 3; ++step) {
        rider.entry->OnInteractWithInteractive(pickupId);
        rider.entry->OnEndInteraction();
        Frames(20);
    }
    EXPECT_FALSE(rider.entry->IsControlEntity());
    EXPECT_LT(DistanceTo(car.enter), 0.05f) << "walked out as usual";
    car.seat->ProcessUpdate(2.1f);
    EXPECT_EQ(rider.entry->CurrentSeatEntity(), nullptr);
    EXPECT_EQ(rider.go->GetTransform().GetParent(), nullptr);
}

TEST_F(EntryTest, UnknownIdsAndObjectsWithoutASeatAreIgnored) {
    rider.entry->OnInteractWithInteractive(424242);
    engine::GameObject* crate = CreateObject("Crate");
    int crateId = 0;
    registry->RequestID(crate, crateId);
    rider.entry->OnInteractWithInteractive(crateId);
    EXPECT_EQ(rider.entry->CurrentSeatEntity(), nullptr);
    EXPECT_EQ(rider.character->ControlComponent(), Character::kOnFoot);
    Frames(3);
    EXPECT_FALSE(rider.entry->IsInTransition());
}

TEST_F(EntryTest, PresetDriverSeatsAtOnceWithoutMotion) {
    gridtown::testing::EventTape events;
    events.Watch(rider.entry->RequestSwitchEvt(), "switch");
    events.Watch(rider.entry->OnEntranceEvt, "entrance");
    events.Watch(rider.entry->GettingVehicleEvt, "vehicle");
    PresetDriver(*car.seat, *rider.entry);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"switch", "entrance", "vehicle"}));
    EXPECT_TRUE(rider.entry->IsControlEntity());
    EXPECT_FALSE(rider.entry->IsInTransition());
    EXPECT_EQ(rider.go->GetTransform().GetParent(), car.sit);
    EXPECT_EQ(car.seat->DriverId(), rider.character->id);
    EXPECT_TRUE(doorLog.empty());
}

// Clip speeds: 5.5 (enter) and 5.83 (exit) over the interaction time less 1 s; an interaction of
// 1 s or less plays the clips at their own speed instead of dividing by zero or a negative.
TEST(EntryGraphicSpeed, SpeedFactorTable) {
    struct Case {
        float base, time, expected;
    };
    const Case cases[] = {{5.5f, 2, 5.5f}, {5.83f, 2, 5.83f}, {5.5f, 3, 2.75f}, {5.5f, 1.5f, 11},
                          {5.5f, 1, 1},    {5.5f, 0.5f, 1},   {5.83f, 0, 1},    {5.5f, -2, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CharacterEntityControlGraphic::SpeedFactor(c.base, c.time), c.expected)
            << c.base << " over " << c.time;
}

TEST_F(EntryTest, EntryGraphicsPlayTheClipsAtTheSeatsPace) {
    engine::GameObject* model = CreateObject("Model");
    model->GetTransform().SetParent(&rider.go->GetTransform(), false);
    auto* animator = model->AddComponent<RecordingAnimator>();
    auto* graphic = model->AddComponent<CharacterEntityControlGraphic>();
    StepFrames(1);
    ASSERT_EQ(graphic->ControlEntity(), rider.entry);

    // A car: 5.5 and 5.83 over the time less 1 s; a motorbike gets on at 1 over it, off at 1.
    const struct {
        bool bike;
        float time, enter, exit;
    } cases[] = {{false, 2, 5.5f, 5.83f}, {false, 1, 1, 1}, {true, 1.2f, 5, 1}, {true, 2, 1, 1}, {true, 1, 1, 1}};
    for (const auto& c : cases) {
        const float time = c.time;
        SCOPED_TRACE(std::string(c.bike ? "bike " : "car ") + std::to_string(time));
        animator->speeds.clear();
        car.seat->isBike = c.bike;
        car.seat->interactTime = time;
        rider.interactor->CanInteract = true;
        rider.interactor->Interact(car.seat);
        EXPECT_EQ(graphic->TargetVehicle(), car.controller);
        Frames(64);
        rider.entry->OnEndInteraction();
        car.seat->_currentInteractTime = 0;
        car.seat->ReleaseControl(nullptr);
        ASSERT_EQ(animator->speeds.size(), 2u);
        EXPECT_FLOAT_EQ(animator->speeds[0], c.enter);
        EXPECT_FLOAT_EQ(animator->speeds[1], c.exit);
        car.seat->ProcessUpdate(time + 0.1f);  // release completion clears the vehicle layer
        EXPECT_EQ(graphic->TargetVehicle(), nullptr);
        EXPECT_EQ(animator->layer3, 0.0f);
    }
}

// A motorbike's driving view with a brake demand the test sets.
class FakeBike : public engine::Component, public IVehicleController {
public:
    float brakeReverse = 0;
    bool IsBike() const override { return true; }
    float CurrentSpeed() const override { return 0; }
    float MaxSpeed() const override { return 20; }
    float SteerAngle() const override { return 0; }
    float Acceleration() const override { return 0; }
    float BrakeReverse() const override { return brakeReverse; }
    float Horizontal() const override { return 0; }
};

// The rider's limbs on a motorbike: feet reach the pegs at once, hands the grips after progress
// 0.1 (0.5 on a hijack); braking hard while riding lets go of all but the left hand.
TEST_F(EntryTest, BikeRiderLimbsFollowTheEntryAndTheBrake) {
    engine::GameObject* model = CreateObject("Model");
    model->GetTransform().SetParent(&rider.go->GetTransform(), false);
    model->AddComponent<RecordingAnimator>();
    engine::TwoBoneIKConstraint* limbs[4];
    for (auto*& limb : limbs) limb = model->AddComponent<engine::TwoBoneIKConstraint>();
    auto* graphic = model->AddComponent<CharacterEntityControlGraphic>();
    graphic->LeftHandIK = limbs[0];
    graphic->RightHandIK = limbs[1];
    graphic->LeftLegIK = limbs[2];
    graphic->RightLegIK = limbs[3];
    StepFrames(1);

    for (bool hijack : {false, true}) {
        SCOPED_TRACE(hijack ? "hijack" : "free");
        engine::GameObject* bikeObject = nullptr;
        VehicleInteractive* bike = nullptr;
        FakeBike* view = nullptr;
        {
            engine::CreationBatch batch(World());
            bikeObject = CreateObject("Bike");
            bikeObject->GetTransform().SetPosition(glm::vec3(0, 0, 6));
            view = bikeObject->AddComponent<FakeBike>();
            bikeObject->AddComponent<VehicleHealth>()->maxHP = 100;
            bike = bikeObject->AddComponent<VehicleInteractive>();
            bike->interactTime = 2;
            bike->isBike = true;
            for (const char* name : {"SitPoint", "EnterPos"}) {
                engine::GameObject* point = CreateObject(name);
                point->GetTransform().SetParent(&bikeObject->GetTransform(), false);
                (std::string(name) == "SitPoint" ? bike->SitPoint : bike->EnterPos) = &point->GetTransform();
            }
        }
        bike->ForceInit(true);
        if (hijack) {
            engine::GameObject* npc = CreateObject("Npc");
            auto* npcDriver = npc->AddComponent<RecordingDriver>();
            npc->AddComponent<Character>();
            registry->RequestID(npc, npcDriver->driverId);
            bike->SetDriver(npcDriver);
            bike->_currentInteractTime = 0;
        }
        rider.interactor->CanInteract = true;
        rider.interactor->Interact(bike);
        ASSERT_EQ(graphic->TargetVehicle(), view);
        EXPECT_EQ(limbs[0]->weight, 0.0f);

        StepSeconds(0.6f);  // progress 0.3
        EXPECT_GT(limbs[2]->weight, 0.0f);
        EXPECT_GT(limbs[3]->weight, 0.0f);
        if (hijack) {
            EXPECT_EQ(limbs[0]->weight, 0.0f);
            EXPECT_EQ(limbs[1]->weight, 0.0f);
        } else {
            EXPECT_GT(limbs[0]->weight, 0.0f);
            EXPECT_GT(limbs[1]->weight, 0.0f);
        }
        StepSeconds(0.6f);  // progress 0.6
        EXPECT_GT(limbs[1]->weight, 0.0f);

        StepSeconds(1.0f);  // seated
        ASSERT_TRUE(rider.entry->IsControlEntity());
        EXPECT_EQ(limbs[0]->weight, 1.0f);
        EXPECT_EQ(limbs[1]->weight, 1.0f);
        view->brakeReverse = -0.6f;
        StepSeconds(0.5f);  // eased at 5 per second
        EXPECT_EQ(limbs[0]->weight, 1.0f);
        for (int i = 1; i < 4; ++i) EXPECT_EQ(limbs[i]->weight, 0.0f) << "limb " << i;

        // A forced release clears the vehicle at once; the weights stay until the next entry.
        bike->ForceReleaseControl();
        EXPECT_EQ(graphic->TargetVehicle(), nullptr);
        EXPECT_EQ(limbs[0]->weight, 1.0f);
        StepSeconds(2.5f);
    }
}

}  // namespace
