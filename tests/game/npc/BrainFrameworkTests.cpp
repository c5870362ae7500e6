#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/AfterHijackTransition.h"
#include "game/npc/brain/FallbackStateTransition.h"
#include "game/npc/brain/SequenceCommandQueue.h"
#include "game/npc/brain/StateTransition.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace Core::AI;
using namespace npctest;

// GoogleTest builds a new fixture for each test, so actions or layers that a test hangs on these
// states do not reach another test. Within one test the states are shared by all the brains it
// makes.
class Brain : public gridtown::testing::WorldFixture {
protected:
    // The current state is start and the initial one home, so a return home can be told from no
    // change. The brain is left uninitialised and ignores frames until a test calls Initialize. A
    // driver, if wanted, is added before the brain.
    NPCBrainStateMachine* MakeBrain(bool withDriver = false, int afterHijackIndex = 0) {
        engine::GameObject* npc = CreateObject("npc");
        if (withDriver) npc->AddComponent<NPCTrafficDriver>()->AfterHijackIndex = afterHijackIndex;
        NPCBrainStateMachine* brain = npc->AddComponent<NPCBrainStateMachine>();
        brain->SetCurrentState(start);
        brain->SetInitialState(home);
        return brain;
    }
    std::shared_ptr<AIState> start = MakeState(1), home = MakeState(2), a = MakeState(3), b = MakeState(4),
                             c = MakeState(5);
    // Marks a branch that keeps the current state. It is never expected to become the current
    // state itself.
    std::shared_ptr<AIRemainInState> remain = std::make_shared<AIRemainInState>();
};

// Every mix of decisions and branch targets: what Execute returns and which state is written.
TEST_F(Brain, TransitionBranchesTable) {
    // NONE leaves the list of decisions empty, which counts as all of them holding: its nine rows
    // expect the same as the nine of ALL_HOLD.
    enum Decisions { ALL_HOLD, ONE_FAILS, NONE };
    // EMPTY is a branch without a state. Unlike MARKER it is written, and leaves the brain with no
    // current state.
    enum Target { MARKER, STATE, EMPTY };
    struct Row {
        Decisions decisions;
        Target trueState, falseState;
        bool fires;
        const char* expected;  // "start" unchanged, "a" the true target, "b" the false one, "" none
    };
    // All 27 combinations of 3 decision cases and 3 x 3 targets. A transition fires only if the
    // decisions hold and the true target is not the marker; otherwise the false branch applies and
    // the result is false. So {ALL_HOLD, MARKER, STATE} returns false and still moves to b, while
    // {ALL_HOLD, EMPTY, MARKER} returns true and leaves no state.
    const Row rows[] = {
        {ALL_HOLD, MARKER, MARKER, false, "start"}, {ALL_HOLD, MARKER, STATE, false, "b"},
        {ALL_HOLD, MARKER, EMPTY, false, ""},       {ALL_HOLD, STATE, MARKER, true, "a"},
        {ALL_HOLD, STATE, STATE, true, "a"},        {ALL_HOLD, STATE, EMPTY, true, "a"},
        {ALL_HOLD, EMPTY, MARKER, true, ""},        {ALL_HOLD, EMPTY, STATE, true, ""},
        {ALL_HOLD, EMPTY, EMPTY, true, ""},         {ONE_FAILS, MARKER, MARKER, false, "start"},
        {ONE_FAILS, MARKER, STATE, false, "b"},     {ONE_FAILS, MARKER, EMPTY, false, ""},
        {ONE_FAILS, STATE, MARKER, false, "start"}, {ONE_FAILS, STATE, STATE, false, "b"},
        {ONE_FAILS, STATE, EMPTY, false, ""},       {ONE_FAILS, EMPTY, MARKER, false, "start"},
        {ONE_FAILS, EMPTY, STATE, false, "b"},      {ONE_FAILS, EMPTY, EMPTY, false, ""},
        {NONE, MARKER, MARKER, false, "start"},     {NONE, MARKER, STATE, false, "b"},
        {NONE, MARKER, EMPTY, false, ""},           {NONE, STATE, MARKER, true, "a"},
        {NONE, STATE, STATE, true, "a"},            {NONE, STATE, EMPTY, true, "a"},
        {NONE, EMPTY, MARKER, true, ""},            {NONE, EMPTY, STATE, true, ""},
        {NONE, EMPTY, EMPTY, true, ""},
    };
    // The return type is spelled out because the branches yield different pointer types, from
    // which none could be deduced.
    auto target = [&](Target t, const std::shared_ptr<AIState>& state) -> std::shared_ptr<AIBaseState> {
        if (t == MARKER) return remain;
        return t == STATE ? state : nullptr;
    };
    for (const Row& row : rows) {
        // A new brain for each row, so every row begins in start and not where the last one ended.
        NPCBrainStateMachine* brain = MakeBrain();
        StateTransition transition;
        // For ONE_FAILS both this one and the second decision answer false, so the asking has to
        // end before the third, which would hold.
        auto first = std::make_shared<FixedDecision>(row.decisions != ONE_FAILS);
        auto after = std::make_shared<FixedDecision>(true);
        if (row.decisions != NONE) transition.Decisions = {first, std::make_shared<FixedDecision>(row.decisions == ALL_HOLD), after};
        transition.TrueState = target(row.trueState, a);
        transition.FalseState = target(row.falseState, b);
        // The enum values in order, so "1/2/0" in a failure means ONE_FAILS, EMPTY, MARKER.
        const std::string name = std::to_string(int(row.decisions)) + "/" + std::to_string(int(row.trueState)) +
                                 "/" + std::to_string(int(row.falseState));
        EXPECT_EQ(transition.Execute(*brain), row.fires) << name;
        const std::string expected = row.expected;
        // Raw pointers, so that the empty expectation can be compared as null in the same way as
        // the states.
        const AIBaseState* want = expected == "start" ? start.get()
                                  : expected == "a"   ? a.get()
                                  : expected == "b"   ? b.get()
                                                      : nullptr;
        EXPECT_EQ(brain->CurrentState().get(), want) << name;
        // Asking stops at the first decision that fails.
        if (row.decisions == ONE_FAILS) {
            EXPECT_EQ(after->asked, 0) << name;
        }
    }
}

TEST_F(Brain, LayersAndActionsOfOneTick) {
    // A transition that fires in layer 0 hides layer 1 and the actions.
    {
        auto state = MakeState(10);
        auto fire = std::make_shared<StateTransition>();
        // Without decisions it holds at once, and its target is a real state, so it fires.
        fire->TrueState = a;
        auto later = std::make_shared<CountingTransition>();
        auto action = std::make_shared<CountingAction>();
        state->TransitionLayers.resize(2);
        state->TransitionLayers[0].Transitions = {fire};
        state->TransitionLayers[1].Transitions = {later};
        state->Action = {action};
        NPCBrainStateMachine* brain = MakeBrain();
        // Runs the state directly, although the brain's current state is start: Execute works on
        // the machine it is given and does not ask whether it is the current state.
        state->Execute(*brain, 0.02f);
        EXPECT_EQ(brain->CurrentState(), a);
        EXPECT_EQ(later->asked, 0);
        EXPECT_EQ(action->runs, 0);
    }
    // False branches that switch state: later transitions are still asked, the old state's
    // actions still run, the last write stands and runs from the next tick.
    {
        auto state = MakeState(11);
        auto toB = std::make_shared<StateTransition>();
        toB->Decisions = {std::make_shared<FixedDecision>(false)};
        // Must not be reached. Ending in a would mean that the failed decision had been ignored.
        toB->TrueState = a;
        toB->FalseState = b;
        auto toC = std::make_shared<StateTransition>();
        toC->TrueState = remain;  // holds, yet goes down the false branch
        toC->FalseState = c;
        auto later = std::make_shared<CountingTransition>();
        auto action = std::make_shared<CountingAction>();
        auto cAction = std::make_shared<CountingAction>();
        c->Action = {cAction};
        state->TransitionLayers.resize(2);
        // The order decides the result: the first writes b, the second then writes c, and neither
        // counts as having fired, so the tick goes on to layer 1 and the actions.
        state->TransitionLayers[0].Transitions = {toB, toC};
        state->TransitionLayers[1].Transitions = {later};
        state->Action = {action};
        NPCBrainStateMachine* brain = MakeBrain();
        // The state has to be the current one here, because the frames below tick it through the
        // brain and not by a direct call.
        brain->SetCurrentState(state);
        brain->Initialize();
        StepFrames(1);
        EXPECT_EQ(brain->CurrentState(), c);
        EXPECT_EQ(later->asked, 1);
        EXPECT_EQ(action->runs, 1);
        EXPECT_EQ(cAction->runs, 0);
        // The second tick starts in c, so its action runs for the first time and the old state's
        // count stays at 1.
        StepFrames(1);
        EXPECT_EQ(cAction->runs, 1);
        EXPECT_EQ(action->runs, 1);
    }
    // No layers: the actions run every tick.
    {
        auto state = MakeState(12);
        auto action = std::make_shared<CountingAction>();
        state->Action = {action};
        NPCBrainStateMachine* brain = MakeBrain();
        for (int i = 0; i < 3; ++i) state->Execute(*brain, 0.02f);
        EXPECT_EQ(action->runs, 3);
    }
}

// The driver's AfterHijackIndex picks among the true states and is limited to the last one: 2 with
// two states gives index 1, which is b. Without a driver the pick is index 0. With no true states
// the false branch applies even though the decision holds.
TEST_F(Brain, AfterHijackPicksByTheDriversDraw) {
    struct Row {
        const char* name;
        bool withDriver;
        // Used only when a driver is made. The row without one carries 2 and still expects the
        // first state.
        int k;
        int trueStates;
        bool decision;
        bool fires;
        const char* expected;
    } rows[] = {
        {"k 2 with two states takes the last", true, 2, 2, true, true, "b"},
        {"k 1 with three states", true, 1, 3, true, true, "b"},
        {"no driver takes the first", false, 2, 2, true, true, "a"},
        {"no states applies the false branch", true, 0, 0, true, false, "c"},
        {"decision fails", true, 1, 2, false, false, "c"},
    };
    for (const Row& row : rows) {
        NPCBrainStateMachine* brain = MakeBrain(row.withDriver, row.k);
        AfterHijackTransition transition;
        transition.Decision = std::make_shared<FixedDecision>(row.decision);
        // The third state is used only by the three-state row. It is not expected anywhere, so a
        // pick of the last state instead of index 1 would show.
        const std::shared_ptr<AIBaseState> states[] = {a, b, MakeState(30)};
        for (int i = 0; i < row.trueStates; ++i) transition.TrueStates.push_back(states[i]);
        transition.FalseState = c;
        EXPECT_EQ(transition.Execute(*brain), row.fires) << row.name;
        const std::string e = row.expected;
        EXPECT_EQ(brain->CurrentState(), e == "a" ? a : e == "b" ? b : c) << row.name;
    }
}

// A pick answers one theft: the mark is cleared, and an argument still on from an earlier theft
// ends, so the next argue shows again.
TEST_F(Brain, AfterHijackAnswersTheTheftOnceAndEndsALeftOverArgument) {
    NPCBrainStateMachine* brain = MakeBrain(true, 0);
    NPCTrafficDriver* driver = brain->GetComponent<NPCTrafficDriver>();
    // Played before the handler is added, so the list records only what happens from the
    // transition onwards.
    driver->PlayArgueState(true);
    driver->IsCarHijacking = true;
    std::vector<bool> argued;
    driver->OnArgueEvt.Add(driver, std::function<void(bool)>([&](bool on) { argued.push_back(on); }));
    AfterHijackTransition transition;
    transition.Decision = std::make_shared<FixedDecision>(true);
    transition.TrueStates = {a, b};
    transition.FalseState = c;
    EXPECT_TRUE(transition.Execute(*brain));
    EXPECT_FALSE(driver->IsCarHijacking);
    // Exactly one entry: the transition ends the old argument once and starts no new one itself.
    EXPECT_EQ(argued, std::vector<bool>{false});
    driver->PlayArgueState(true);
    EXPECT_EQ(argued, (std::vector<bool>{false, true})) << "the new argument is heard";
}

TEST_F(Brain, FallbackReturnsHomeAndClearsStationaryTime) {
    NPCBrainStateMachine* brain = MakeBrain();
    // Both fields start away from zero, so the test can tell the one that is cleared from the one
    // that is kept.
    brain->StateStatus.StationaryTime = 7;
    brain->StateStatus.PatrolIndex = 3;
    Implementation::FallbackStateTransition fallback;
    fallback.decision = std::make_shared<FixedDecision>(false);
    // A decision that fails writes nothing at all: the state and the stationary time both stay as
    // they were.
    EXPECT_FALSE(fallback.Execute(*brain));
    EXPECT_EQ(brain->CurrentState(), start);
    EXPECT_EQ(brain->StateStatus.StationaryTime, 7);
    fallback.decision = std::make_shared<FixedDecision>(true);
    EXPECT_TRUE(fallback.Execute(*brain));
    EXPECT_EQ(brain->CurrentState(), home);
    EXPECT_EQ(brain->StateStatus.StationaryTime, 0);
    EXPECT_EQ(brain->StateStatus.PatrolIndex, 3);
}

// Frames before Initialize must not run anything, and afterwards each frame runs the action once
// with the fixed step as its delta.
TEST_F(Brain, RunsOnlyOnceInitialisedWithTheFixedStep) {
    auto action = std::make_shared<CountingAction>();
    start->Action = {action};
    NPCBrainStateMachine* brain = MakeBrain();
    StepFrames(3);
    EXPECT_EQ(action->runs, 0);
    brain->Initialize();
    StepFrames(3);
    EXPECT_EQ(action->runs, 3);
    EXPECT_FLOAT_EQ(action->lastDelta, engine::Time::FixedDeltaTime());
    // Idle without a state.
    brain->SetCurrentState(nullptr);
    StepFrames(2);
    EXPECT_EQ(action->runs, 3);
}

// Gives the fields values that a reset would visibly change, then checks that clearing touches
// only the flee data and the transition time.
TEST_F(Brain, StatusRecordCopiesAndClearing) {
    NPCBrainStateMachine* brain = MakeBrain();
    // A reference to the live record, so the assignments below change the brain directly, without
    // SetStatusState.
    MachineStatusState& s = brain->StateStatus;
    engine::GameObject* target = CreateObject("target");
    s.AttackTarget = &target->GetTransform();
    s.AttackMovePos = {1, 2, 3};
    // Different from the 1.0 that clearing writes, so the change can be detected.
    s.CurrentTransitionTime = 5;
    s.CurrentMoveTime = 6;
    s.AttackInterval = 7;
    s.CurrentDistanceToAttack = 8;
    s.PatrolPositions = SharedArray<glm::vec3>::Make({{1, 0, 1}, {2, 0, 2}});
    s.TargetMovePos = {4, 5, 6};
    s.PatrolIndex = 1;
    s.StationaryTime = 9;
    s.DesignedEnemyAttack = 42;
    s.IsFirstTimeHitted = true;
    s.CanSeeTarget = true;
    s.ActionInterval = 10;
    s.SelectedActionIndex = 2;
    s.TargetPosition = {7, 8, 9};
    s.CrouchPosition = {9, 8, 7};
    s.IsOnCrouchPosition = true;
    s.RaycastHits = SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
    s.RaycastCheckInterval = 11;
    s.IsFirstTimeReachedPlayer = true;
    s.FleePositions = SharedArray<glm::vec3>::Make({{3, 0, 3}});
    s.FleeIndex = 4;
    s.FoundPath = true;

    // A copy not written back changes nothing; the copy shares the arrays.
    MachineStatusState copy = brain->StatusState();
    // Changes only the local copy. The arrays are the exception to this separation, since both
    // records refer to the same ones.
    copy.PatrolIndex = 99;
    EXPECT_EQ(brain->StatusState().PatrolIndex, 1);
    EXPECT_TRUE(copy.PatrolPositions == s.PatrolPositions);

    // Has to be a copy taken before the clearing. A reference would follow the live record and
    // compare it with itself.
    const MachineStatusState before = brain->StatusState();
    brain->ClearMachineState();
    const MachineStatusState& after = brain->StateStatus;
    using Same = std::function<bool(const MachineStatusState&, const MachineStatusState&)>;
    // One row per field: its name for the failure message, whether clearing should change it, and
    // a comparison of that field in two records. The macro builds all three from the field's name.
    const struct {
        const char* field;
        bool changes;
        Same same;
    } fields[] = {
#define GT_FIELD(name, changes) {#name, changes, [](const MachineStatusState& x, const MachineStatusState& y) { return x.name == y.name; }}
        GT_FIELD(AttackTarget, false),       GT_FIELD(AttackTargetHealth, false),
        GT_FIELD(AttackMovePos, false),      GT_FIELD(CurrentTransitionTime, true),
        GT_FIELD(CurrentMoveTime, false),    GT_FIELD(AttackInterval, false),
        GT_FIELD(CurrentDistanceToAttack, false), GT_FIELD(PatrolPositions, false),
        GT_FIELD(TargetMovePos, false),      GT_FIELD(PatrolIndex, false),
        GT_FIELD(StationaryTime, false),     GT_FIELD(DesignedEnemyAttack, false),
        GT_FIELD(IsFirstTimeHitted, false),  GT_FIELD(CanSeeTarget, false),
        GT_FIELD(ActionInterval, false),     GT_FIELD(SelectedActionIndex, false),
        GT_FIELD(TargetPosition, false),     GT_FIELD(CrouchPosition, false),
        GT_FIELD(IsOnCrouchPosition, false), GT_FIELD(RaycastHits, false),
        GT_FIELD(RaycastCheckInterval, false), GT_FIELD(IsFirstTimeReachedPlayer, false),
        GT_FIELD(FleePositions, true),       GT_FIELD(FleeIndex, true),
        GT_FIELD(FoundPath, true),
#undef GT_FIELD
    };
    // Guards against a row being lost. A new field in the record needs a new row and a higher
    // count, as nothing here can notice a field that was not listed.
    static_assert(sizeof(fields) / sizeof(fields[0]) == 25);
    // A field passes if "differs" matches the expectation. Four rows expect a change: the
    // transition time, the flee positions, the flee index and the found-path flag.
    for (const auto& f : fields) EXPECT_EQ(!f.same(before, after), f.changes) << f.field;
    EXPECT_TRUE(after.FleePositions.Empty());
    EXPECT_EQ(after.FleeIndex, 0);
    EXPECT_FALSE(after.FoundPath);
    EXPECT_FLOAT_EQ(after.CurrentTransitionTime, 1.0f);

    MachineStatusState drawn;
    // Equal bounds leave a single possible value, so a random draw can be checked for equality.
    // The result goes to the record passed in, not to a brain.
    NPCBrainStateMachine::RandomAttackInterval(drawn, 2.5f, 2.5f);
    EXPECT_EQ(drawn.AttackInterval, 2.5f);
    NPCBrainStateMachine::RandomActionInterval(drawn, 1, 3);
    EXPECT_GE(drawn.ActionInterval, 1);
    EXPECT_LE(drawn.ActionInterval, 3);
}

// A command target with nothing behind it: the queue only hands it on.
class NullCommandSystem : public ICommandSystem {
public:
    engine::Transform* Target() const override { return nullptr; }
    NPCBrainStateMachine* Hub() const override { return nullptr; }
    void SetCommand(std::shared_ptr<ICommand>) override {}
};

// Complete after a given number of updates, and counts them so a test can see which command a call
// reached. With 0 it would be complete from the start.
class CountingCommand : public ICommand {
public:
    explicit CountingCommand(int updatesToComplete) : needed(updatesToComplete) {}
    bool IsComplete() const override { return updates >= needed; }
    // Does nothing, so these tests do not show whether or when the queue ends a command.
    void EndCommand(ICommandSystem&) override {}
    void UpdateCommand(ICommandSystem&, float) override { ++updates; }
    int needed, updates = 0;
};

TEST(CommandQueue, OneCommandPerCallAndCompletionOnce) {
    NullCommandSystem system;
    auto first = std::make_shared<CountingCommand>(1), second = std::make_shared<CountingCommand>(2);
    SequenceCommandQueue queue({first, second});
    int completions = 0;
    queue.OnCompleteEvt.Add([&] { ++completions; });
    // One call updates one command. The first needs a single update, so the index moves to 1
    // within this call, but the second command has to wait for the next one.
    queue.ExecuteSequence(system, 0.1f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(queue.index, 1);
    queue.ExecuteSequence(system, 0.1f);
    // One of the two updates it needs. The third call below supplies the other, which completes
    // the command and with it the queue.
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(completions, 0);
    queue.ExecuteSequence(system, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(queue.IsComplete());
    // A completed queue ignores further calls.
    queue.ExecuteSequence(system, 0.1f);
    EXPECT_EQ(second->updates, 2);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(completions, 1);
}

// A queue given an empty list and a queue given no list both complete on the first call. They
// differ only in that the missing list is reported as an error, once, although the queue is called
// twice.
TEST(CommandQueue, EmptyOrMissingListCompletesAtOnce) {
    NullCommandSystem system;
    for (bool withList : {true, false}) {
        // Made anew in each pass, so the lines counted at the end belong to this queue alone.
        gridtown::testing::LogCapture log(engine::LogLevel::Error);
        auto queue = withList ? std::make_unique<SequenceCommandQueue>(std::vector<std::shared_ptr<ICommand>>{})
                              : std::make_unique<SequenceCommandQueue>();
        int completions = 0;
        queue->OnCompleteEvt.Add([&] { ++completions; });
        queue->ExecuteSequence(system, 0.1f);
        // The second call checks that a queue with nothing to run does not announce its completion
        // again.
        queue->ExecuteSequence(system, 0.1f);
        EXPECT_TRUE(queue->IsComplete()) << withList;
        EXPECT_EQ(completions, 1) << withList;
        EXPECT_EQ(log.lines.size(), withList ? 0u : 1u) << withList;
    }
}

}  // namespace
