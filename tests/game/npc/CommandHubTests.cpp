/*
 * Tests command queues on two levels. The Hub tests register queues for bare NPCs and let
 * StepFrames drive the hub's pass, watching when updates, callbacks and removals happen. The
 * Commands tests mostly call UpdateCommand by hand on one full NPC with a fixed 0.02 s step, and
 * add StepFrames where the world itself has to move. A test keeps its own shared pointer to a
 * command it wants to inspect, so the counters stay readable after the hub has let the queue go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "game/npc/brain/CommandAction.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/hub/DestinationCommand.h"
#include "game/npc/hub/DestinationWaypointCommand.h"
#include "game/npc/hub/InteractActivityCommand.h"
#include "game/npc/hub/LeaveControlEntityCommand.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/NPCCommandHub.h"
#include "game/npc/hub/StaticActivityCommand.h"
#include "tests/game/npc/CommandTestRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using Core::AI::ICommand;
using Core::AI::ICommandSystem;
using Core::AI::SequenceCommandQueue;
using Queue = std::shared_ptr<SequenceCommandQueue>;

// Completes after a set number of updates; counts them.
class StepCommand : public ICommand {
public:
    explicit StepCommand(int needed) : needed_(needed) {}
    bool IsComplete() const override { return updates >= needed_; }
    void EndCommand(ICommandSystem&) override {}
    void UpdateCommand(ICommandSystem&, float) override { ++updates; }
    int updates = 0;

private:
    int needed_;
};

Queue QueueOf(std::vector<std::shared_ptr<ICommand>> commands) {
    return std::make_shared<SequenceCommandQueue>(std::move(commands));
}

// The hub and three NPCs that have only the command behaviour added, which is enough for queue
// bookkeeping. The raw pointers borrow components from world objects, so one must not be used
// after its object is destroyed.
class Hub : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hub = CreateObject("Hub")->AddComponent<NPCCommandHub>();
        for (int i = 0; i < 3; ++i) npcs.push_back(CreateObject("Npc")->AddComponent<NPCCommandBehaviour>());
    }
    NPCCommandHub* hub = nullptr;
    std::vector<NPCCommandBehaviour*> npcs;
};

TEST_F(Hub, ASecondRegistrationIsDroppedAndItsCallbackNeverRuns) {
    EXPECT_EQ(NPCCommandHub::Instance(), hub);
    auto first = std::make_shared<StepCommand>(2), second = std::make_shared<StepCommand>(1);
    int firstDone = 0, secondDone = 0;
    hub->RegisterCommandEntity(npcs[0], QueueOf({first}), [&] { ++firstDone; });
    hub->RegisterCommandEntity(npcs[0], QueueOf({second}), [&] { ++secondDone; });
    StepFrames(4);
    // Frames 1 and 2 bring the count to 2 and finish the queue. It is then removed, so frames 3
    // and 4 add nothing.
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 0);
    EXPECT_FALSE(hub->HasQueue(npcs[0]));
}

TEST_F(Hub, CallbacksRunInsideThePassAndRemovalComesAfterItEvenOnHold) {
    bool registeredDuringCallback = false;
    hub->RegisterCommandEntity(npcs[0], QueueOf({std::make_shared<StepCommand>(1)}), [&] {
        // The finished entry is still registered while its callback runs, because removal waits
        // for the end of the pass.
        registeredDuringCallback = hub->HasQueue(npcs[0]);
        // The hold begins in the middle of the pass, so removal must not depend on it. A finished
        // entry left behind would make the NPC's next registration count as a second one and be
        // dropped.
        hub->SetIsOnHold(true);
    });
    StepFrames(1);
    EXPECT_TRUE(registeredDuringCallback);
    EXPECT_FALSE(hub->HasQueue(npcs[0]));
    EXPECT_EQ(hub->QueueCount(), 0u);
}

TEST_F(Hub, TwoQueuesFinishingInOneFrameCanBothRegisterInTheNext) {
    int done = 0;
    for (int i = 0; i < 2; ++i) hub->RegisterCommandEntity(npcs[i], QueueOf({std::make_shared<StepCommand>(1)}), [&] { ++done; });
    StepFrames(1);
    EXPECT_EQ(done, 2);
    // Five updates are needed, so neither queue can finish in the single frame that follows. If
    // the earlier pass had left either entry behind, its new registration would be dropped and its
    // count would stay at 0.
    auto again0 = std::make_shared<StepCommand>(5), again1 = std::make_shared<StepCommand>(5);
    hub->RegisterCommandEntity(npcs[0], QueueOf({again0}));
    hub->RegisterCommandEntity(npcs[1], QueueOf({again1}));
    StepFrames(1);
    EXPECT_EQ(again0->updates, 1);
    EXPECT_EQ(again1->updates, 1);
}

TEST_F(Hub, OnHoldNothingAdvances) {
    auto command = std::make_shared<StepCommand>(3);
    hub->RegisterCommandEntity(npcs[0], QueueOf({command}));
    hub->SetIsOnHold(true);
    StepFrames(10);
    EXPECT_EQ(command->updates, 0);
    hub->SetIsOnHold(false);
    StepFrames(1);
    EXPECT_EQ(command->updates, 1);
}

TEST_F(Hub, RegisteringOrRemovingFromACallbackTakesEffectAfterThePass) {
    // npc 0 finishes first and, from its callback, re-registers itself, registers npc 2 and
    // force-removes npc 1, which comes later in the same pass.
    auto next0 = std::make_shared<StepCommand>(5), first2 = std::make_shared<StepCommand>(5);
    auto later1 = std::make_shared<StepCommand>(5);
    bool removedCallback = false;
    hub->RegisterCommandEntity(npcs[0], QueueOf({std::make_shared<StepCommand>(1)}), [&] {
        // npc 0 still has its finished queue at this point, yet this registration must not be
        // dropped as a second one. The removal after the pass must also take only the old queue,
        // not the new one.
        hub->RegisterCommandEntity(npcs[0], QueueOf({next0}));
        hub->RegisterCommandEntity(npcs[2], QueueOf({first2}));
        hub->ForceRemoveCommandBehaviour(npcs[1]);
    });
    hub->RegisterCommandEntity(npcs[1], QueueOf({later1}), [&] { removedCallback = true; });
    StepFrames(1);
    EXPECT_EQ(later1->updates, 0) << "removed before its turn in the pass";
    EXPECT_EQ(next0->updates, 0);
    EXPECT_EQ(first2->updates, 0);
    EXPECT_TRUE(hub->HasQueue(npcs[0]));
    EXPECT_TRUE(hub->HasQueue(npcs[2]));
    EXPECT_FALSE(hub->HasQueue(npcs[1]));
    StepFrames(1);
    EXPECT_EQ(next0->updates, 1);
    EXPECT_EQ(first2->updates, 1);
    // A forced removal discards the callback together with the queue; completion alone runs it.
    EXPECT_FALSE(removedCallback);
}

TEST_F(Hub, ADestroyedNpcIsDroppedWithoutItsCallbackADeactivatedOneRunsOn) {
    auto gone = std::make_shared<StepCommand>(3), asleep = std::make_shared<StepCommand>(3);
    int goneDone = 0, asleepDone = 0;
    hub->RegisterCommandEntity(npcs[0], QueueOf({gone}), [&] { ++goneDone; });
    hub->RegisterCommandEntity(npcs[1], QueueOf({asleep}), [&] { ++asleepDone; });
    StepFrames(1);
    // Destroying the object ends its queue after one update, so the count stays at 1 and the
    // callback is lost. The deactivated NPC gets its two remaining updates from the next five
    // frames and finishes normally.
    World().DestroyImmediate(&npcs[0]->GetGameObject());
    npcs[1]->GetGameObject().SetActive(false);
    StepFrames(5);
    EXPECT_EQ(gone->updates, 1);
    EXPECT_EQ(goneDone, 0);
    EXPECT_EQ(asleepDone, 1);
    EXPECT_EQ(hub->QueueCount(), 0u);
}

// Commands on an NPC built like the agent template.
class Commands : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hub_test::MakeGround(World());
        npc = hub_test::MakeNpc(World(), glm::vec3(0), 7);
        StepFrames(1);
    }
    // Calls the command directly without stepping the world, so between calls the NPC moves only
    // if the command itself places it. A test that needs real walking has to add StepFrames.
    void Update(ICommand& command, int times = 1) {
        for (int i = 0; i < times; ++i) command.UpdateCommand(*npc.commands, 0.02f);
    }
    hub_test::Npc npc;
};

TEST_F(Commands, CountdownRuleOfTheBlink) {
    struct Case {
        float blink;
        int firesAtUpdate;  // 0: never
    };
    // The time left drops by 0.02 per update and the blink fires once it falls below zero. From
    // 0.05 it goes 0.03, 0.01, -0.01, so the third update fires; -1 fires on the first. Exactly 0
    // means no blink at all, which is why it cannot be used to ask for an immediate one.
    for (const Case c : {Case{0, 0}, Case{-1, 1}, Case{0.05f, 3}}) {
        npc.go->GetTransform().SetPositionAndRotation(glm::vec3(0), glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        DestinationCommand walk;
        // At 2 units per second, five updates could cover only 0.2 of these 80 units, so
        // completion inside the loop can only come from the blink.
        walk.Destination = glm::vec3(80, 0, 0);
        walk.Speed = 2;
        walk.BlinkTime = c.blink;
        int firedAt = 0;
        for (int i = 1; i <= 5 && !firedAt; ++i) {
            Update(walk);
            if (walk.IsComplete()) firedAt = i;
        }
        EXPECT_EQ(firedAt, c.firesAtUpdate) << c.blink;
        if (!firedAt) continue;
        EXPECT_LT(glm::distance(npc.Position(), walk.Destination), 1e-4f);
        // The NPC began turned by 1 radian, so this shows that the blink also resets its rotation.
        // The absolute value is needed because a quaternion and its negative describe the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(npc.go->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0))), 1, 1e-5f);
        // Back at 0, the value that never fires, so further updates cannot blink again.
        EXPECT_EQ(walk.BlinkTime, 0);
        EXPECT_TRUE(npc.move->IsStopRequested());
        EXPECT_TRUE(npc.move->IsEnabled() && npc.motor->IsEnabled());
    }
}

TEST_F(Commands, DestinationWalksAtItsSpeedOnTheMotorOnly) {
    DestinationCommand walk;
    walk.Destination = glm::vec3(0, 0, 10);
    walk.Speed = 2;
    // The two loops make at most 400 updates, or 8 s, so this blink cannot fire and the arrival
    // has to be walked.
    walk.BlinkTime = 10;
    // Movement is off until a walk command is updated; the command itself has to switch on the
    // move system, navigation and motor.
    EXPECT_FALSE(npc.move->IsEnabled());
    // With bodyMove stopped beforehand, the distance covered below has to come from the motor.
    npc.bodyMove->Stop(true);
    for (int i = 0; i < 100; ++i) {
        Update(walk);
        StepFrames(1);
    }
    EXPECT_TRUE(npc.move->IsEnabled() && npc.navigation->IsEnabled() && npc.motor->IsEnabled());
    // 2 s at 2 m/s, less the motor's run-up.
    EXPECT_NEAR(npc.Position().z, 4, 0.6f);
    EXPECT_FALSE(walk.IsComplete());
    for (int i = 0; i < 300 && !walk.IsComplete(); ++i) {
        Update(walk);
        StepFrames(1);
    }
    EXPECT_TRUE(walk.IsComplete());
    EXPECT_LT(glm::distance(npc.Position(), walk.Destination), npc.move->stopDist + 0.1f);
}

TEST_F(Commands, AWalkMissingAMovementPartDoesNothing) {
    World().DestroyImmediate(npc.motor);
    DestinationCommand walk;
    walk.Destination = glm::vec3(0, 0, 10);
    // On a complete NPC this value would blink and finish on the first update. Here the check for
    // missing parts has to come before the blink, so that neither position nor completion changes.
    walk.BlinkTime = -1;
    Update(walk, 3);
    EXPECT_FALSE(walk.IsComplete());
    EXPECT_LT(glm::length(npc.Position()), 1e-4f);
}

TEST_F(Commands, TheWaypointRing) {
    const std::vector<glm::vec3> ring = {{5, 0, 5}, {-5, 0, 5}, {-5, 0, -5}, {5, 0, -5}};
    {
        // Started at 3 and standing on it: heads for 0.
        DestinationWaypointCommand walk;
        walk.Destination = glm::vec3(0, 0, 20);
        walk.Waypoints = ring;
        // Index 3 is the last of four waypoints, so the step after reaching it is (3 + 1) % 4 = 0.
        walk.WaypointIndex = 3;
        walk.SafeDistance = 1;
        walk.BlinkTime = 10;
        npc.go->GetTransform().SetPosition(ring[3]);
        Update(walk);
        EXPECT_EQ(walk.WaypointIndex, 0);
        EXPECT_EQ(walk.targetPos, ring[0]);
        EXPECT_FALSE(walk.aboutReachTarget);
        EXPECT_EQ(npc.navigation->currentPosition, ring[0]);
    }
    {
        // A reached waypoint within SafeDistance of the destination leaves the ring; the
        // completing update still orders the move.
        DestinationWaypointCommand walk;
        // The destination lies 0.5 from ring[1], inside the SafeDistance of 1. With the NPC
        // standing on ring[1], one update sees the waypoint reached, switches the target to the
        // destination and finds itself close enough to complete.
        walk.Destination = ring[1] + glm::vec3(0.5f, 0, 0);
        walk.Waypoints = ring;
        walk.WaypointIndex = 1;
        walk.SafeDistance = 1;
        npc.go->GetTransform().SetPosition(ring[1]);
        Update(walk);
        EXPECT_TRUE(walk.aboutReachTarget);
        EXPECT_EQ(walk.targetPos, walk.Destination);
        EXPECT_TRUE(walk.IsComplete());
        // Unlike a blink, an arrival on foot leaves no stop request behind.
        EXPECT_FALSE(npc.move->IsStopRequested());
        EXPECT_EQ(npc.navigation->currentPosition, walk.Destination);
    }
    // With four waypoints, 7 wraps to 7 - 4 = 3 and -1 to 4 - 1 = 3. In C++ -1 % 4 is -1, so a
    // plain remainder would not bring the negative index into the ring.
    struct Bad {
        std::vector<glm::vec3> waypoints;
        int index;
        glm::vec3 wantTarget;
    };
    // No ring heads straight for the destination; an index outside the ring wraps into it.
    for (const Bad& b : {Bad{{}, 0, glm::vec3(0, 0, 20)}, Bad{ring, 7, ring[3]}, Bad{ring, -1, ring[3]}}) {
        // This is about 11 units from the nearest waypoint, so none counts as reached and the
        // wrapped index is not moved on before it is checked.
        npc.go->GetTransform().SetPosition(glm::vec3(0, 0, -15));
        DestinationWaypointCommand walk;
        walk.Destination = glm::vec3(0, 0, 20);
        walk.Waypoints = b.waypoints;
        walk.WaypointIndex = b.index;
        Update(walk);
        EXPECT_EQ(walk.targetPos, b.wantTarget) << b.index;
    }
}

TEST_F(Commands, ARingWalkBlinkedToItsDestinationIsNotSentBackToTheRing) {
    DestinationWaypointCommand walk;
    walk.Destination = glm::vec3(0, 0, 20);
    walk.Waypoints = {{5, 0, 5}, {-5, 0, 5}};
    walk.BlinkTime = -1;
    Update(walk);
    EXPECT_TRUE(walk.IsComplete());
    EXPECT_LT(glm::distance(npc.Position(), walk.Destination), 1e-4f);
    // If the ring logic still ran after the blink, navigation would point at a waypoint and the
    // NPC would walk away from the place it was just put.
    EXPECT_EQ(npc.navigation->currentPosition, walk.Destination);
}

TEST_F(Commands, ActivityProgressRunsFromZeroToOneThenStops) {
    std::vector<float> progress;
    std::vector<std::string> keys;
    int stops = 0;
    npc.agent->OnPlayActivityEvent.Add([&](const std::string& key, float p) {
        keys.push_back(key);
        progress.push_back(p);
    });
    npc.agent->OnStopActivityEvent.Add([&] { ++stops; });
    StaticActivityCommand activity;
    activity.ActivityID = "npc_open_car";
    // Time counts down while TargetTime keeps the whole duration, and progress is the share
    // already used. The first update leaves 1.98, giving (2 - 1.98) / 2 = 0.01, and the full run
    // takes about 100 updates.
    activity.Time = activity.TargetTime = 2;
    for (int i = 0; i < 120 && !activity.IsComplete(); ++i) Update(activity);
    // Repeated subtraction of 0.02 is not exact in floating point, so the number of reports may be
    // off by one and the last may miss 1 by one step of 0.01.
    ASSERT_GE(progress.size(), 99u);
    EXPECT_NEAR(progress.front(), 0.01f, 1e-3f);
    EXPECT_NEAR(progress.back(), 1.0f, 0.011f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(keys.front(), "npc_open_car");
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(activity.Time, 0);

    // No whole duration: progress reads 0 rather than dividing by it.
    StaticActivityCommand undefined;
    undefined.Time = 1;
    undefined.TargetTime = 0;
    progress.clear();
    Update(undefined);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], 0);
}

// Records the NPC's movement switches at the moment it is used.
class ProbeInteractive : public Interactive {
    GT_TYPE(ProbeInteractive, Interactive)
public:
    engine::Event<int>& OnRemoveRequestEvt() override { return removed_; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int) override {}
    void OnInteract(Interactor* interactor) override {
        ++uses;
        auto* brain = interactor->GetComponent<NPCBrainStateMachine>();
        // One part still enabled is enough to count as moving, so the test passes only if all
        // three were off before the use.
        movingWhenUsed = brain->CMMoveSystem()->IsEnabled() || brain->NavigationSystem()->IsEnabled() ||
                         brain->CoreMovement()->IsEnabled();
    }
    int uses = 0;
    // Starts as true so that a probe that was never used cannot pass for one used by a standing
    // NPC.
    bool movingWhenUsed = true;

private:
    engine::Event<int> removed_;
};

TEST_F(Commands, InteractStopsTheNpcFirstAndCompletesEvenWhenRefused) {
    auto* probe = CreateObject("Probe")->AddComponent<ProbeInteractive>();
    DestinationCommand walk;
    walk.Destination = glm::vec3(0, 0, 10);
    // One walk update switches movement on first; without it the NPC would be standing anyway and
    // the probe would prove nothing.
    Update(walk);
    InteractActivityCommand interact;
    // Two updates leave 0.01 and the third goes below zero, so the use falls on the third.
    interact.Time = 0.05f;
    interact.TargetInteractive = probe;
    Update(interact, 2);
    EXPECT_EQ(probe->uses, 0);
    Update(interact);
    EXPECT_EQ(probe->uses, 1);
    EXPECT_FALSE(probe->movingWhenUsed);
    EXPECT_TRUE(interact.IsComplete());

    hub_test::Cab full = hub_test::MakeCab(World(), glm::vec3(10, 0, 0), 0.1f, 1);
    StepFrames(1);
    // Leaves the cab without a free seat, so the interaction is turned down with a log message.
    full.seats->SeatMap[2] = SeatStatus{99, true};
    InteractActivityCommand refused;
    refused.Time = -1;
    refused.TargetInteractive = full.seats;
    Update(refused);
    EXPECT_TRUE(Logged("cannot interact because the vehicle is already full"));
    // A refused use still counts as complete; otherwise a queue would wait on this command for
    // good.
    EXPECT_TRUE(refused.IsComplete());
    EXPECT_FALSE(npc.control->IsInSequence());
}

TEST_F(Commands, LeaveThenWalkAdvanceOnePassAtATime) {
    auto* hub = CreateObject("Hub")->AddComponent<NPCCommandHub>();
    hub_test::Cab cab = hub_test::MakeCab(World(), glm::vec3(0, 0, 5), 0.2f);
    StepFrames(1);
    cab.seats->OnInteract(npc.interactor);
    // Boarding takes several frames. The NPC must be fully in control of the cab before a command
    // to leave it makes sense, hence the assertion that follows.
    StepFrames(15);
    ASSERT_TRUE(npc.control->IsControlEntity());

    auto leave = std::make_shared<LeaveControlEntityCommand>();
    leave->Time = 0.5f;
    auto walk = std::make_shared<DestinationCommand>();
    walk->Destination = glm::vec3(20, 0, 20);
    walk->Speed = 2;
    walk->BlinkTime = 10;
    hub->RegisterCommandEntity(npc.commands, QueueOf({leave, walk}));
    int exitsStarted = 0, frame = 0, leaveDoneAt = -1, walkFirstAt = -1;
    bool wasInSequence = false;
    for (frame = 1; frame <= 80 && walkFirstAt < 0; ++frame) {
        StepFrames(1);
        const bool inSequence = npc.control->IsInSequence();
        // Counts only changes from outside to inside a sequence. The leave command is updated on
        // every pass while the exit runs, and it must not start the exit again.
        if (inSequence && !wasInSequence) ++exitsStarted;
        wasInSequence = inSequence;
        if (leave->IsComplete() && leaveDoneAt < 0) leaveDoneAt = frame;
        // The walk's first update lowers BlinkTime from 10 to below it, which makes the value a
        // marker for the first pass that ran the walk.
        if (walk->BlinkTime < 10) walkFirstAt = frame;
    }
    EXPECT_EQ(exitsStarted, 1);
    // Without this stop, a leave that never finished would keep -1 and the frame comparison below
    // would mean nothing.
    ASSERT_GT(leaveDoneAt, 0);
    // The exit ends inside a frame's routines, after the hub's pass: the next pass advances the
    // queue and the pass after runs the walk.
    EXPECT_EQ(walkFirstAt, leaveDoneAt + 2);
    EXPECT_FALSE(npc.control->IsControlEntity());
}

}  // namespace

// Stands outside the unnamed namespace, whose names remain visible here, so ProbeInteractive can
// still be named. The type name given as a string differs from the class name.
GT_DEFINE_TYPE(ProbeInteractive, "HubTestProbeInteractive") {}

namespace {

// Remembers the deltas it was updated with.
class DeltaCommand : public ICommand {
public:
    // Never completes, so the command stays in place and receives every delta passed on.
    bool IsComplete() const override { return false; }
    void EndCommand(ICommandSystem&) override {}
    void UpdateCommand(ICommandSystem&, float delta) override { deltas.push_back(delta); }
    std::vector<float> deltas;
};

TEST_F(Commands, TheBrainsCommandActionRunsTheSetCommandOncePerStep) {
    Core::AI::Implementation::CommandAction action;
    action.Execute(*npc.brain, 0.02f);  // nothing set: nothing to run
    auto command = std::make_shared<DeltaCommand>();
    npc.commands->SetCommand(command);
    action.Execute(*npc.brain, 0.02f);
    action.Execute(*npc.brain, 0.5f);
    EXPECT_EQ(command->deltas, (std::vector<float>{0.02f, 0.5f}));

    // A template without the command behaviour is told once, not every step.
    engine::GameObject* bare = CreateObject("Bare");
    auto* brain = bare->AddComponent<NPCBrainStateMachine>();
    StepFrames(1);
    // Created after the frame step, so messages from setting up the bare object are not counted.
    gridtown::testing::LogCapture log;
    for (int i = 0; i < 3; ++i) action.Execute(*brain, 0.02f);
    // Adding both levels accepts either a warning or an error, but only one message in total for
    // the three calls.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("NPCCommandBehaviour"));
}

}  // namespace
