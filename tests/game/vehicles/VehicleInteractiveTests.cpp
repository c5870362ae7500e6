/*
 * Takes a vehicle seat through entering, driving, leaving, hijacking and destruction. An
 * interactor's id goes in through OnInteract, the seat looks it up in the registry, stores the
 * driver and starts an entry timer. Frame updates run the timers down; a release starts an exit
 * timer, and the driver is normally dropped only when that ends. Most tests advance the seat
 * through Step with an exact delta, and use StepFrames where other components must run too.
 * Recorders gather events from several sources into one list, so their relative order can be
 * checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "VehicleTestUtil.h"
#include "engine/core/Time.h"
#include "game/framework/GameWorldEvent.h"
#include "game/vehicles/CarControllerKit.h"
#include "game/vehicles/InteractiveDriver.h"
#include "game/vehicles/TankInteractive.h"
#include "game/vehicles/TankKit.h"

using namespace vehicles_test;

namespace {

// Registered under the NPC subsystem's name so the seat can tell it apart.
class NPCInteractorStub : public TestInteractor {
    GT_TYPE(NPCInteractorStub, Interactor)
};

// Keeps every call in order, so back() gives the latest vehicle and the list sizes show how often
// the seat called. A test sets driverId before handing the driver to a seat; until then it is -1,
// the same value as an empty seat.
class TestDriver : public InteractiveDriver {
public:
    int driverId = -1;
    std::vector<std::pair<glm::vec3, int>> released;
    std::vector<VehicleInteractive*> seated;
    int DriverID() const override { return driverId; }
    void OnReleaseDriver(const glm::vec3& direction, int nextDriverId) override {
        released.emplace_back(direction, nextDriverId);
    }
    void OnSetDriverToVehicle(VehicleInteractive* v) override { seated.push_back(v); }
};

}  // namespace

// The type gets the name "NPCInteractor" here, whatever the C++ class is called. The unnamed
// namespace is closed around this line so that the definition stands at global scope, where the
// class is still visible.
GT_DEFINE_TYPE(NPCInteractorStub, "NPCInteractor") {}

namespace {

class SeatTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The registry has to exist before the people, because MakePerson takes it as an argument.
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        car = MakeCar(World());
        player = MakePerson(World(), *registry, "Player", true);
        // The time scale is static, so a value left behind by another test would otherwise carry
        // over.
        engine::Time::SetTimeScale(1);
    }
    // Runs the seat's own frame step by hand, with an exact delta.
    void Step(float dt) { car.seat->ProcessUpdate(dt); }

    EntityManager* registry = nullptr;
    Car car;
    Person player;
};

// Free -> Entering -> Driven -> Releasing -> Free, with what each state reports.
TEST_F(SeatTest, StateTableFromFreeToDrivenAndBack) {
    VehicleInteractive& s = *car.seat;
    EXPECT_GT(s.id, 0);
    EXPECT_FALSE(s.IsHavingDriver());
    EXPECT_TRUE(s.IsInteractable());
    EXPECT_FALSE(s.IsInTransition());

    s.OnInteract(player.interactor);  // Entering
    EXPECT_EQ(s.DriverId(), player.character->id);
    EXPECT_EQ(s.DriverEntity(), player.character);
    EXPECT_TRUE(s.IsLocal);
    EXPECT_FLOAT_EQ(s._currentInteractTime, 2.0f);
    EXPECT_TRUE(s.IsInTransition());

    // Leaves 0.5 of the 2 seconds; the next step of 1.0 overshoots that by 0.5.
    Step(1.5f);
    Step(1.0f);  // Driven: the timer stops at 0, never below
    EXPECT_EQ(s._currentInteractTime, 0.0f);
    EXPECT_FALSE(s.IsInTransition());

    bool ok = false;
    s.ReleaseControl([&](bool r) { ok = r; });  // Releasing
    // The callback has already run when ReleaseControl returns. It reports that the exit was
    // accepted, not that it is finished.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(s._onReleaseControl);
    EXPECT_FALSE(s.IsInteractable());
    EXPECT_TRUE(s.IsInTransition());

    Step(1.0f);
    // Halfway through the exit the driver is still held; only the end of the timer clears the
    // driver and the local flag.
    EXPECT_TRUE(s.IsHavingDriver());
    Step(1.0f);  // Free again
    EXPECT_FALSE(s._onReleaseControl);
    EXPECT_FALSE(s.IsHavingDriver());
    EXPECT_EQ(s.DriverEntity(), nullptr);
    EXPECT_FALSE(s.IsLocal);
    EXPECT_TRUE(s.IsInteractable());
}

TEST_F(SeatTest, WreckedSeatIgnoresInteractionUntilRestored) {
    bool fatal = false;
    car.health->TakeDamage(-1, 100, glm::vec3(0), -1, fatal);
    ASSERT_TRUE(fatal);
    EXPECT_FALSE(car.seat->IsInteractable());
    EXPECT_FALSE(car.sit->GetGameObject().ActiveSelf());
    // Both driver and timer are checked afterwards, since an ignored interaction must leave
    // neither behind.
    car.seat->OnInteract(player.interactor);
    EXPECT_FALSE(car.seat->IsHavingDriver());
    EXPECT_EQ(car.seat->_currentInteractTime, 0.0f);

    car.go->SetActive(false);  // the registry switches wrecks off; that restores them
    car.go->SetActive(true);
    EXPECT_TRUE(car.seat->IsInteractable());
    EXPECT_TRUE(car.sit->GetGameObject().ActiveSelf());
}

TEST_F(SeatTest, NpcInteractorAndUnknownIdAreIgnored) {
    engine::GameObject* npc = CreateObject("Npc");
    auto* npcInteractor = npc->AddComponent<NPCInteractorStub>();
    int npcId = 0;
    // The NPC gets a properly registered id, so the refusal can only come from the interactor's
    // type. The second half turns this round: an accepted type with an unknown id.
    registry->RequestID(npc, npcId);
    npcInteractor->id_ = npcId;
    car.seat->OnInteract(npcInteractor);
    EXPECT_FALSE(car.seat->IsHavingDriver());

    player.interactor->id_ = 12345;  // not registered
    car.seat->OnInteract(player.interactor);
    EXPECT_FALSE(car.seat->IsHavingDriver());
    EXPECT_EQ(car.seat->_currentInteractTime, 0.0f);
}

TEST_F(SeatTest, ReleaseIsRefusedUntilTheEntryTimerIsExactlyZero) {
    car.seat->OnInteract(player.interactor);
    // Written directly to show that the test for zero has no tolerance: even 0.0001 left on the
    // timer refuses the release.
    car.seat->_currentInteractTime = 0.0001f;
    int starts = 0, switches = 0;
    car.seat->OnStartReleaseControl.Add([&](float) { ++starts; });
    car.seat->RequestSwitchEvt.Add([&](const RequestSwitchControl&) { ++switches; });
    std::vector<bool> results;
    car.seat->ReleaseControl([&](bool r) { results.push_back(r); });
    // A refusal still calls back, exactly once, with false. Callers can rely on an answer either
    // way.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(car.seat->_onReleaseControl);
    // Neither count can be negative, so a sum of 0 means that neither event was raised.
    EXPECT_EQ(starts + switches, 0);

    car.seat->_currentInteractTime = 0;
    car.seat->ReleaseControl(nullptr);  // no callback is fine
    EXPECT_TRUE(car.seat->_onReleaseControl);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(switches, 1);
}

TEST_F(SeatTest, NormalReleaseRaisesStartThenSwitchAndResetsTheInputs) {
    car.seat->OnInteract(player.interactor);
    Step(2.0f);
    // Inputs left at these values would go on steering the car once nobody drives it, so the
    // release has to zero them.
    car.controller->throttleInput = 1;
    car.controller->steerInput = -0.5f;
    Recorder r;
    std::vector<RequestSwitchControl> requests;
    r.Watch(car.seat->OnStartReleaseControl, [](float t) { return "start " + std::to_string(int(t)); });
    car.seat->RequestSwitchEvt.Add([&](const RequestSwitchControl& q) {
        r.Record("switch");
        requests.push_back(q);
    });
    r.Watch(car.seat->OnReleaseControlEvt, "release");
    car.seat->ReleaseControl(nullptr);
    // The release event is watched as well but missing from the list, because it is raised only
    // when the exit timer runs out.
    EXPECT_EQ(r.entries, (std::vector<std::string>{"start 2", "switch"}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].DetectionType, DetectionType::CHARACTER);
    EXPECT_EQ(requests[0].TargetSwitch.Get(), player.character);
    EXPECT_EQ(car.controller->throttleInput, 0.0f);
    EXPECT_EQ(car.controller->steerInput, 0.0f);
}

TEST_F(SeatTest, ZeroInteractTimeExitCompletesOnTheNextFrame) {
    car.seat->interactTime = 0;
    car.seat->OnInteract(player.interactor);
    int released = 0;
    car.seat->OnReleaseControlEvt.Add([&] { ++released; });
    // With an interact time of 0 the entry timer is already at zero, so the release is accepted
    // without a step. Even so, the release event waits for the next frame and isn't raised inside
    // the call.
    car.seat->ReleaseControl(nullptr);
    EXPECT_EQ(released, 0);
    StepFrames(1);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(car.seat->IsHavingDriver());
}

TEST_F(SeatTest, ForcedReleaseDuringEntryOrdersItsEventsAndReleasesTwice) {
    car.seat->OnInteract(player.interactor);
    Step(0.5f);
    Recorder r;
    std::vector<RequestSwitchControl> requests;
    car.seat->RequestSwitchEvt.Add([&](const RequestSwitchControl& q) {
        r.Record("switch");
        requests.push_back(q);
    });
    r.Watch(car.seat->OnForceReleaseControlEvt, "forced");
    r.Watch(car.seat->OnReleaseControlEvt, "release");
    // Unlike a normal release, this works while the entry timer is still running and frees the
    // driver at once.
    car.seat->ForceReleaseControl();
    EXPECT_EQ(r.entries, (std::vector<std::string>{"switch", "forced", "release"}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TargetSwitch.Get(), player.character);  // read before the seat clears it
    EXPECT_FALSE(car.seat->IsHavingDriver());
    EXPECT_FALSE(car.seat->IsLocal);
    // The exit timer still runs its full 2 seconds after the driver is gone, and the seat can't be
    // used until it ends. A listener therefore hears the release event twice: at once, and after
    // 1.9 + 0.2 = 2.1 seconds.
    EXPECT_FLOAT_EQ(car.seat->_currentReleaseControlTime, 2.0f);
    EXPECT_FALSE(car.seat->IsInteractable());

    Step(1.9f);
    EXPECT_EQ(r.entries.size(), 3u);
    Step(0.2f);
    EXPECT_EQ(r.entries.back(), "release");
    EXPECT_EQ(r.entries.size(), 4u);
    EXPECT_TRUE(car.seat->IsInteractable());
}

TEST_F(SeatTest, HijackAddsASecondAndThrowsTheNpcDriverOut) {
    Person npc = MakePerson(World(), *registry, "Npc", false);
    auto* driver = npc.go->AddComponent<TestDriver>();
    driver->driverId = npc.character->id;
    car.seat->SetDriver(driver);
    ASSERT_EQ(driver->seated, std::vector<VehicleInteractive*>{car.seat});
    // Long enough to use up an entry timer, so the interaction below starts from a settled,
    // occupied seat.
    Step(5);
    ASSERT_TRUE(car.seat->IsHavingDriver());

    car.seat->OnInteract(player.interactor);
    // 2 seconds for entering plus 1 because the seat was taken.
    EXPECT_FLOAT_EQ(car.seat->_currentInteractTime, 3.0f);
    EXPECT_EQ(car.seat->_interactiveDriver.Get(), driver);  // still names the NPC
    // Works because the interaction changed the driver's id but left the old driver object in
    // place. That object is told who comes next and is thrown from the sit point towards the entry
    // point, by the plain difference of the two positions, not normalised.
    car.seat->ForceDriverOut(player.character->id);
    ASSERT_EQ(driver->released.size(), 1u);
    EXPECT_EQ(driver->released[0].second, player.character->id);
    const glm::vec3 expected = car.enter->GetPosition() - car.sit->GetPosition();
    EXPECT_NEAR(glm::length(driver->released[0].first - expected), 0.0f, 1e-5f);
}

TEST_F(SeatTest, SetDriverNullOnlyClearsTheId) {
    Person npc = MakePerson(World(), *registry, "Npc", false);
    auto* driver = npc.go->AddComponent<TestDriver>();
    driver->driverId = npc.character->id;
    car.seat->SetDriver(driver);
    car.seat->SetDriver(nullptr);
    EXPECT_EQ(car.seat->DriverId(), -1);
    // DriverEntity() can therefore be non-null while DriverId() is -1. Code that asks whether the
    // seat is free can't go by the entity here.
    EXPECT_EQ(car.seat->DriverEntity(), npc.character);
    EXPECT_EQ(car.seat->_interactiveDriver.Get(), driver);
}

TEST_F(SeatTest, ForceInitRepeatedKeepsOneBindingOfEachHandler) {
    // Added after the seat was made, so the calls to ForceInit below also have to pick up this
    // controller.
    auto* bike = car.go->AddComponent<KitBikeController>();
    car.seat->ForceInit(false);
    car.seat->ForceInit(false);
    car.seat->ForceInit(true);  // an id it has stays
    int released = 0;
    car.seat->OnReleaseControlEvt.Add([&] { ++released; });
    car.seat->OnInteract(player.interactor);
    bike->Crash();
    // A crash forces the driver out, which raises the release event at once. No time is stepped,
    // so the second one from the exit timer doesn't appear, and a handler bound twice would show
    // up as a higher count.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(car.seat->OnReleaseControlEvt.Count(), 2u);  // the seat's own handler and ours
    EXPECT_EQ(bike->OnCrashEvt.Count(), 1u);
}

TEST_F(SeatTest, DeathKillsTheDriverHidesTheSeatAndAsksForRemoval) {
    car.seat->OnInteract(player.interactor);
    Step(2);
    Recorder r;
    r.Watch(player.health->OnDeathEvt(), "driver died");
    int removeId = 0;
    car.seat->OnRemoveRequestEvt().Add([&](int i) {
        r.Record("remove");
        removeId = i;
    });
    StepFrames(1);  // the driver's health starts
    // The driver is switched off before the blast, so the checks below can show that the death
    // switches it on again and places it at the sit point.
    player.go->SetActive(false);
    bool fatal = false;
    car.health->TakeDamage(-1, 500, glm::vec3(0), 7, fatal);
    // The driver dies before removal is requested, so a listener that removes the vehicle acts
    // after the driver is dealt with.
    EXPECT_EQ(r.entries, (std::vector<std::string>{"driver died", "remove"}));
    EXPECT_EQ(removeId, car.seat->id);
    EXPECT_TRUE(player.go->ActiveSelf());
    EXPECT_NEAR(glm::length(player.go->GetTransform().GetPosition() - car.sit->GetPosition()), 0.0f, 1e-4f);
    EXPECT_FALSE(car.sit->GetGameObject().ActiveSelf());
    EXPECT_EQ(car.seat->DriverId(), -1);
    EXPECT_EQ(car.seat->DriverEntity(), nullptr);
    EXPECT_TRUE(car.seat->IsLocal);  // left as it was
}

TEST_F(SeatTest, DeathWithoutARegisteredDriverStillClearsAndRequestsRemoval) {
    // An id with no entity behind it: the lookup finds nobody to kill, yet hiding the sit point,
    // clearing the id and requesting removal must still happen.
    car.seat->_driverId = 424242;
    int removed = 0;
    car.seat->OnRemoveRequestEvt().Add([&](int) { ++removed; });
    car.seat->OnDeath();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(car.sit->GetGameObject().ActiveSelf());
    EXPECT_EQ(car.seat->DriverId(), -1);
}

TEST_F(SeatTest, KillDriverSkipsADeadDriverAndLeavesItSwitchedOff) {
    car.seat->OnInteract(player.interactor);
    StepFrames(1);
    player.health->KillInstantly();
    player.go->SetActive(false);
    const glm::vec3 where = player.go->GetTransform().GetPosition();
    // Subscribed after the first death, so any count here would be a second one.
    int deaths = 0;
    player.health->OnDeathEvt().Add([&] { ++deaths; });
    car.seat->KillDriver();
    EXPECT_FALSE(player.go->ActiveSelf());
    EXPECT_EQ(player.go->GetTransform().GetPosition(), where);
    EXPECT_EQ(deaths, 0);
}

TEST_F(SeatTest, TransferIdHandsDriverAvatarAndDummyToTheCopy) {
    Car copy = MakeCar(World(), glm::vec3(50, 0.3f, 0));
    Person npc = MakePerson(World(), *registry, "Npc", false);
    auto* driver = npc.go->AddComponent<TestDriver>();
    driver->driverId = npc.character->id;
    car.seat->SetDriver(driver);
    car.seat->SetTargetAvatar("avatar_3");
    engine::GameObject* dummy = CreateObject("Dummy");
    // Passing false keeps the dummy's local position instead of its world position. The transfer
    // must do the same, which is why the local offset is compared again afterwards.
    dummy->GetTransform().SetParent(car.sit, false);
    dummy->GetTransform().SetLocalPosition(glm::vec3(0, 0.1f, 0.2f));
    car.seat->SetDummySitPos(dummy);
    // Moves the old car away from its starting place, so the copy at x = 50 can match it only by
    // taking over its position.
    car.go->GetTransform().SetPosition(glm::vec3(3, 0.3f, 4));

    // Tried before the real transfer: a null target is refused and must leave the driver here to
    // hand over.
    EXPECT_FALSE(car.seat->TransferID(nullptr));
    ASSERT_TRUE(car.seat->TransferID(copy.seat));
    EXPECT_EQ(copy.seat->DriverId(), npc.character->id);
    EXPECT_EQ(copy.seat->DriverEntity(), npc.character);
    EXPECT_EQ(copy.seat->_interactiveDriver.Get(), driver);
    EXPECT_EQ(driver->seated.back(), copy.seat);
    EXPECT_EQ(copy.seat->TargetAvatar(), "avatar_3");
    EXPECT_EQ(copy.seat->DummySitPos(), dummy);
    EXPECT_EQ(dummy->GetTransform().GetParent(), copy.sit);
    EXPECT_EQ(dummy->GetTransform().GetLocalPosition(), glm::vec3(0, 0.1f, 0.2f));
    EXPECT_NEAR(glm::length(copy.go->GetTransform().GetPosition() - glm::vec3(3, 0.3f, 4)), 0.0f, 1e-5f);
    // The old seat keeps its id field but no longer holds the driver.
    EXPECT_EQ(car.seat->DriverId(), npc.character->id);
    EXPECT_EQ(car.seat->DriverEntity(), nullptr);
    EXPECT_EQ(car.seat->_interactiveDriver.Get(), nullptr);
}

TEST_F(SeatTest, DoorsAreEdgeTriggered) {
    int opened = 0, closed = 0;
    car.seat->OnOpenDoorEvt.Add([&] { ++opened; });
    car.seat->OnCloseDoorEvt.Add([&] { ++closed; });
    // The door starts closed, so this raises nothing, and neither does the second open. Four calls
    // give one event each way.
    car.seat->CloseDoor();
    car.seat->OpenDoor();
    car.seat->OpenDoor();
    car.seat->CloseDoor();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SeatTest, AssignAvatarNeedsTwoEntries) {
    EXPECT_EQ(car.seat->AssignAvatar(), "");
    car.seat->assignAvatars = {"a"};
    EXPECT_EQ(car.seat->AssignAvatar(), "");
    car.seat->assignAvatars = {"a", "b"};
    std::set<std::string> seen;
    // If both names are equally likely, 64 draws miss one of them with a chance of 2 in 2^64, so
    // the random choice won't make the test flicker.
    for (int i = 0; i < 64; ++i) seen.insert(car.seat->AssignAvatar());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

TEST_F(SeatTest, CrouchPointsSkipTheUsedOnes) {
    std::vector<engine::Transform*> points;
    for (int i = 0; i < 3; ++i) car.seat->_crouchPoints.emplace_back(&CreateObject("p")->GetTransform());
    // Only the middle point is marked as used. The result must keep the order of the other two.
    car.seat->_usedCrouchPointDict[car.seat->_crouchPoints[1]] = CreateObject("user");
    car.seat->GetAvailableCrouchPoints(points);
    EXPECT_EQ(points,
              (std::vector<engine::Transform*>{car.seat->_crouchPoints[0], car.seat->_crouchPoints[2]}));
}

class TankTest : public SeatTest {};

TEST_F(TankTest, OnlyTheLocalDriverSwitchesTheKitOn) {
    Car tank = MakeCar<TankInteractive>(World(), glm::vec3(20, 0.3f, 0));
    // The cast holds because MakeCar was asked for this seat type; the fixture's own car stays in
    // the world, 20 units away.
    auto* seat = static_cast<TankInteractive*>(tank.seat);
    seat->driveControl = tank.go->AddComponent<TankDriveControl>();
    seat->aimControl = tank.go->AddComponent<TankAimControl>();
    seat->fireControl = tank.go->AddComponent<TankFireControl>();
    // The controls and the camera start switched off, so finding them on later shows that the seat
    // did it.
    seat->driveControl->SetEnabled(false);
    seat->aimControl->SetEnabled(false);
    seat->fireControl->SetEnabled(false);
    engine::GameObject* camera = CreateObject("TankCamera");
    camera->SetActive(false);
    seat->targetCamera = camera;
    engine::GameObject* marker = CreateObject("SitMarker");
    seat->SitPos = &marker->GetTransform();

    Person npc = MakePerson(World(), *registry, "Npc", false);
    // An NPC gets the id, the timer and the hidden marker like any driver, but the kit and the
    // camera stay off.
    seat->OnInteract(npc.interactor);
    EXPECT_EQ(seat->DriverId(), npc.character->id);
    EXPECT_FLOAT_EQ(seat->_currentInteractTime, 2.0f);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FALSE(seat->driveControl->IsEnabled());
    EXPECT_FALSE(camera->ActiveSelf());

    // The seat is taken, as in the hijack test, yet the timer is 2 and not 3.
    seat->OnInteract(player.interactor);  // no hijack time on a tank
    EXPECT_FLOAT_EQ(seat->_currentInteractTime, 2.0f);
    EXPECT_TRUE(seat->driveControl->IsEnabled());
    EXPECT_TRUE(seat->aimControl->IsEnabled());
    EXPECT_TRUE(seat->fireControl->IsEnabled());
    EXPECT_TRUE(camera->ActiveSelf());
    // On a tank this flag can't tell whether the local player drives; the enabled controls do.
    EXPECT_FALSE(seat->IsLocal);  // the tank seat leaves it alone
}

}  // namespace
