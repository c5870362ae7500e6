/*
 * Tests NPCs getting in and out of vehicle seats as timed sequences, along with seat choice,
 * refusals and the ring of points around the vehicle. OnInteract on the seats or ExitEntity on the
 * NPC starts a sequence, and stepped frames carry it forward. Record notes progress, events and
 * positions after each frame, which lets the tests tie an event to the part of the sequence it
 * belongs to. With an interactTime of zero the same calls finish at once, without any stepping.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/content/ContentDatabase.h"
#include "game/npc/hub/StaticActivityCommand.h"
#include "game/npc/pedestrians/NPCActivityAnimationLibrary.h"
#include "tests/game/npc/CommandTestRig.h"
#include "tests/support/WorldFixture.h"

namespace {

class Passengers : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hub_test::MakeGround(World());
    }
    // One frame of a sequence: progress after it and what it raised.
    struct Step {
        float p = 0;
        int enterEvt = 0, openDoor = 0, closeEntity = 0, closeDoor = 0;
        float toSit = 0, toEnter = 0;
        glm::vec3 forward{0};
    };
    // The frames argument is only an upper limit: recording stops when the sequence ends, so the
    // last step then shows the state after the frame that finished it.
    std::vector<Step> Record(hub_test::Npc& npc, hub_test::Cab& cab, int seat, int frames) {
        std::vector<Step> steps;
        Step current;
        const auto t1 = npc.control->OnEnterEntityEvt().Add([&] { ++current.enterEvt; });
        const auto t2 = npc.control->OnCloseEntityEvt().Add([&] { ++current.closeEntity; });
        // The comparison adds 1 for the recorded seat and 0 for others, so events from other doors
        // don't count.
        const auto t3 = cab.seats->OnOpenDoorEvt.Add([&](int s) { current.openDoor += s == seat; });
        const auto t4 = cab.seats->OnCloseDoorEvt.Add([&](int s) { current.closeDoor += s == seat; });
        for (int i = 0; i < frames && npc.control->IsInSequence(); ++i) {
            // Cleared before the frame is stepped, so the handlers count the events of that one
            // frame and not a running total.
            current = Step{};
            StepFrames(1);
            const float t = cab.seats->interactTime;
            // The interact time counts down, so progress is the part already used: with t = 1 and
            // 0.75 left, p is 0.25.
            current.p = (t - npc.control->CurrentInteractTime()) / t;
            current.toSit = glm::distance(npc.Position(), cab.sit[seat]->GetPosition());
            current.toEnter = glm::distance(npc.Position(), cab.enter[seat]->GetPosition());
            current.forward = npc.go->GetTransform().Forward();
            steps.push_back(current);
        }
        // The handlers hold references to this function's locals, so they must be removed before
        // it returns; a later event would write to variables that no longer exist.
        npc.control->OnEnterEntityEvt().Remove(t1);
        npc.control->OnCloseEntityEvt().Remove(t2);
        cab.seats->OnOpenDoorEvt.Remove(t3);
        cab.seats->OnCloseDoorEvt.Remove(t4);
        return steps;
    }
};

TEST_F(Passengers, GettingInStepByStep) {
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(0, 0, 0), 1.0f);
    hub_test::Npc npc = hub_test::MakeNpc(World(), glm::vec3(-3, 0, -1), 11);
    StepFrames(1);
    cab.seats->OnInteract(npc.interactor);
    ASSERT_TRUE(npc.control->IsInSequence());
    EXPECT_TRUE(npc.collider->IsTrigger());
    EXPECT_TRUE(npc.body->IsKinematic());
    EXPECT_EQ(npc.go->GetTransform().GetParent(), cab.sit[2]);
    // The NPC is already a child of the seat but still stands at the entry point; the sequence
    // moves it from there.
    EXPECT_LT(glm::distance(npc.Position(), cab.enter[2]->GetPosition()), 1e-4f);
    EXPECT_EQ(npc.control->TargetCommand()->ActivityID, "npc_open_car");
    const float startToSit = glm::distance(npc.Position(), cab.sit[2]->GetPosition());
    const std::vector<Step> steps = Record(npc, cab, 2, 80);
    // One second in frames of 0.02 is about 50 steps; 49 leaves room for rounding in the
    // countdown.
    ASSERT_GE(steps.size(), 49u);
    int enterEvts = 0, closeEntities = 0;
    bool firstOpen = true, firstClose = true;
    for (const Step& s : steps) {
        enterEvts += s.enterEvt;
        closeEntities += s.closeEntity;
        EXPECT_FALSE(s.openDoor && s.closeDoor) << s.p;
        // The open event is raised again on each frame of its window. At p = 0.3 it is open, at
        // 0.55 there is neither event, and at 0.7 it is close.
        EXPECT_EQ(s.openDoor, s.p > 0.2f && s.p < 0.5f ? 1 : 0) << s.p;
        EXPECT_EQ(s.closeDoor, s.p > 0.6f ? 1 : 0) << s.p;
        // The first step past 0.2 must also carry the enter event; with the total of 1 checked
        // after the loop, it can't come at any other time.
        if (s.p > 0.2f && firstOpen) {
            EXPECT_EQ(s.enterEvt, 1);
            firstOpen = false;
        }
        if (s.p > 0.6f && firstClose) {
            EXPECT_EQ(s.closeEntity, 1);
            firstClose = false;
        }
        // For the first half the NPC keeps its distance from the seat, so it doesn't move in
        // before the door has been opened.
        if (s.p <= 0.5f) {
            EXPECT_NEAR(s.toSit, startToSit, 1e-4f) << s.p;
        }
    }
    EXPECT_EQ(enterEvts, 1);
    EXPECT_EQ(closeEntities, 1);
    EXPECT_LT(steps.back().toSit, 1e-3f);
    EXPECT_TRUE(npc.control->IsControlEntity());
    EXPECT_EQ(npc.control->Vehicle(), cab.seats);
    EXPECT_EQ(cab.seats->SeatMap[2].EntityId, 11);
}

TEST_F(Passengers, GettingOutWalksWhileTheDoorIsStillOpen) {
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(0, 0, 0), 1.0f);
    hub_test::Npc npc = hub_test::MakeNpc(World(), glm::vec3(-3, 0, -1), 11);
    // With a parent of its own, the NPC shows whether leaving gives back the earlier parent or
    // merely detaches it from the seat.
    auto* holder = CreateObject("Holder");
    npc.go->GetTransform().SetParent(&holder->GetTransform(), true);
    StepFrames(1);
    cab.seats->OnInteract(npc.interactor);
    // 60 frames outlast the one-second entry, so the NPC is seated before it is told to leave.
    StepFrames(60);
    ASSERT_TRUE(npc.control->IsControlEntity());
    int completions = 0;
    npc.control->ExitEntity([&] { ++completions; });
    ASSERT_TRUE(npc.control->IsInSequence());
    EXPECT_EQ(npc.control->TargetCommand()->ActivityID, "npc_exit_car");
    const std::vector<Step> steps = Record(npc, cab, 2, 80);
    ASSERT_GE(steps.size(), 49u);
    bool walkedWhileOpen = false;
    float lastToEnter = steps.front().toEnter;
    glm::vec3 lastForward = steps.front().forward;
    // The first step has nothing before it to compare with, so it only supplies the starting
    // distance and direction.
    for (size_t i = 1; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Leaving has windows of its own: the door opens between 0.2 and 0.6 and closes after 0.7,
        // with neither event between the two.
        EXPECT_EQ(s.openDoor, s.p > 0.2f && s.p < 0.6f ? 1 : 0) << s.p;
        EXPECT_EQ(s.closeDoor, s.p > 0.7f ? 1 : 0) << s.p;
        // Walking means getting closer to the entry point; the small margin keeps rounding from
        // being taken for a step.
        const bool walked = s.toEnter < lastToEnter - 1e-4f;
        if (s.p <= 0.3f) {
            EXPECT_FALSE(walked) << s.p;
        }
        if (walked && s.openDoor) walkedWhileOpen = true;
        const float turned = glm::distance(s.forward, lastForward);
        // The NPC keeps its facing until 0.7 and turns only in the last part of the sequence.
        if (s.p <= 0.7f) {
            EXPECT_LT(turned, 1e-4f) << s.p;
        }
        // The tip moves 0.4 at most; renormalised, the unit vector moves about as far.
        EXPECT_LE(turned, 20 * 0.02f * 1.2f);
        lastToEnter = s.toEnter;
        lastForward = s.forward;
    }
    EXPECT_TRUE(walkedWhileOpen);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(npc.control->IsControlEntity());
    EXPECT_FALSE(npc.collider->IsTrigger());
    // The template's kinematic body and its holder come back as they were.
    EXPECT_TRUE(npc.body->IsKinematic());
    EXPECT_EQ(npc.go->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_FALSE(cab.seats->SeatMap[2].Status);
    EXPECT_LT(glm::distance(npc.go->GetTransform().Forward(), cab.enter[2]->Forward()), 0.05f);
}

TEST_F(Passengers, SeatsInListOrderAFullCarAndAFreedSeat) {
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(0, 0, 0), 0);
    hub_test::Npc a = hub_test::MakeNpc(World(), glm::vec3(-3, 0, 0), 21);
    hub_test::Npc b = hub_test::MakeNpc(World(), glm::vec3(3, 0, 0), 22);
    hub_test::Npc c = hub_test::MakeNpc(World(), glm::vec3(3, 0, 3), 23);
    StepFrames(1);
    int seat = 0;
    ASSERT_TRUE(cab.seats->TryGetSeatIndex(seat));
    // Seat 2 comes before seat 1 in the profile list, and list order decides, not the lower
    // number.
    EXPECT_EQ(seat, 2);
    // interactTime 0 seats at once, without a step.
    cab.seats->OnInteract(a.interactor);
    EXPECT_TRUE(a.control->IsControlEntity());
    EXPECT_FALSE(a.control->IsInSequence());
    cab.seats->OnInteract(b.interactor);
    EXPECT_EQ(b.control->CurrentSeatProfile()->SeatIndex, 1);
    // Seat 1 uses the reverse clip, where seat 2 uses the plain one.
    EXPECT_EQ(b.control->TargetCommand()->ActivityID, "npc_open_car_reverse");
    // Cleared so that the message looked for below can only come from the third NPC's attempt.
    ClearLog();
    cab.seats->OnInteract(c.interactor);
    EXPECT_TRUE(Logged("cannot interact because the vehicle is already full"));
    EXPECT_FALSE(c.control->IsControlEntity());
    EXPECT_FALSE(cab.seats->TryGetSeatIndex(seat));
    // A failed search overwrites the caller's index with -1 and doesn't leave the earlier 2 in it.
    EXPECT_EQ(seat, -1);

    // Nobody here has the id 999, so clearing by that id must not free a seat held by someone
    // else.
    cab.seats->ClearVehicleSeat(999);
    EXPECT_TRUE(cab.seats->SeatMap[2].Status && cab.seats->SeatMap[1].Status);
    int done = 0;
    int stops = 0;
    a.agent->OnStopActivityEvent.Add([&] { ++stops; });
    a.control->ExitEntity([&] { ++done; });
    EXPECT_EQ(done, 1) << "interactTime 0 leaves at once";
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(cab.seats->TryGetSeatIndex(seat));
    // The seat just left is offered again, while seat 1 is still taken.
    EXPECT_EQ(seat, 2);
    // Not seated any more: no effect, no callback.
    a.control->ExitEntity([&] { ++done; });
    EXPECT_EQ(done, 1);
}

// Records who tried the seats.
class PlayerLikeInteractor : public Interactor {
    GT_TYPE(PlayerLikeInteractor, Interactor)
public:
    // With no character behind it, this interactor gives the seats nobody to put in them.
    Character* Entity() const override { return nullptr; }
    void Interact(Interactive* interactive) override { interactive->OnInteract(this); }
};

TEST_F(Passengers, OnlyNpcsTakeSeatsAndOneSequenceAtATime) {
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(0, 0, 0), 1.0f);
    hub_test::Cab other = hub_test::MakeCab(World(), glm::vec3(10, 0, 0), 1.0f);
    hub_test::Npc npc = hub_test::MakeNpc(World(), glm::vec3(-3, 0, 0), 31);
    auto* player = CreateObject("Player")->AddComponent<PlayerLikeInteractor>();
    StepFrames(1);
    player->Interact(cab.seats);
    EXPECT_FALSE(cab.seats->SeatMap[2].Status);
    // Such an interactor is turned away without an error, unlike the NPC below that tries a second
    // vehicle in the middle of a sequence.
    EXPECT_TRUE(Errors().empty());

    cab.seats->OnInteract(npc.interactor);
    ASSERT_TRUE(npc.control->IsInSequence());
    ClearLog();
    other.seats->OnInteract(npc.interactor);
    EXPECT_FALSE(Errors().empty());
    EXPECT_FALSE(other.seats->SeatMap[2].Status) << "a refused entry reserves nothing";
    // EnterEntity is called directly here, without going through OnInteract, so the NPC's own
    // control has to refuse it too.
    npc.control->EnterEntity(1, other.seats);
    EXPECT_EQ(npc.control->CurrentSeatProfile()->SeatIndex, 2);
    StepFrames(60);
    EXPECT_EQ(npc.go->GetTransform().GetParent(), cab.sit[2]);
}

TEST_F(Passengers, TheRingItsNearestPointAndBadSeats) {
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(10, 0, 0), 1.0f);
    // The cab is both moved and turned, so ring points left in its local space would not match the
    // world positions.
    cab.go->GetTransform().SetEulerAngles(glm::vec3(0, 90, 0));
    std::vector<glm::vec3> ring;
    int index = -1;
    EXPECT_FALSE(cab.seats->TryFindClosest(glm::vec3(0), index)) << "no tree before the ring is asked for";
    ASSERT_TRUE(cab.seats->TryGetSurroundingPath(ring));
    ASSERT_EQ(ring.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(glm::distance(ring[i], cab.ring[i]->GetPosition()), 1e-4f);
    ASSERT_TRUE(cab.seats->TryFindClosest(cab.ring[2]->GetPosition() + glm::vec3(0.3f, 0, 0), index));
    EXPECT_EQ(index, 2);

    hub_test::Cab bare = hub_test::MakeCab(World(), glm::vec3(-10, 0, 0), 1.0f);
    bare.seats->navigations.clear();
    // The ring still holds the first cab's four points, so the failed call has to empty it as well
    // as return false.
    EXPECT_FALSE(bare.seats->TryGetSurroundingPath(ring));
    EXPECT_TRUE(ring.empty());

    // A repeated seat number and a seat with nowhere to stand are reported and left out.
    hub_test::Cab odd = hub_test::MakeCab(World(), glm::vec3(0, 0, 20), 1.0f);
    odd.seats->seatProfiles.push_back({2, odd.sit[1], odd.enter[1], true});
    odd.seats->seatProfiles.push_back({5, odd.sit[1], {}, false});
    ClearLog();
    // The seat map is built during this first frame, so the odd profiles have to be in the list
    // before it.
    StepFrames(1);
    EXPECT_EQ(Errors().size(), 2u);
    // Only seats 2 and 1 from MakeCab are left; the second profile numbered 2 adds no entry.
    EXPECT_EQ(odd.seats->SeatMap.size(), 2u);
    EXPECT_FALSE(odd.seats->SeatMap.contains(5));
}

TEST_F(Passengers, TheActivityLibraryHasTheCarClipsByKey) {
    auto library = engine::ContentDatabase::Get().LoadAsset<NPCActivityAnimationLibrary>("data/npc/NPCActivityAnimationLibrary.json");
    ASSERT_NE(library, nullptr);
    for (const char* key : {"npc_open_car", "npc_open_car_reverse", "npc_exit_car", "npc_exit_car_reverse"})
        EXPECT_EQ(library->GetAnimationClipByKey(key), std::string("anim/character/") + key);
    // An unknown key gives an empty path, not an error.
    EXPECT_TRUE(library->GetAnimationClipByKey("npc_fly").empty());
}

}  // namespace

GT_DEFINE_TYPE(PlayerLikeInteractor, "HubTestPlayerInteractor") {}
