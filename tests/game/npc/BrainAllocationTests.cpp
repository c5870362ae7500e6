#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/FallbackStateTransition.h"
#include "game/npc/brain/StateTransition.h"
#include "tests/game/npc/BrainTestAssets.h"
#include "tests/support/WorldFixture.h"

// Counts every allocation of this test program while counting is on.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form that pairs with the plain deletes below, so all of them meet the same free().
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Core::AI;
using namespace npctest;

// Reads the status record, changes it and writes it back, as every real decision does.
class RecordDecision : public StateDecision {
public:
    explicit RecordDecision(bool answer) : answer(answer) {}
    bool Decide(IStateMachine& machine) override {
        MachineStatusState s = machine.StatusState();
        s.StationaryTime += 0.02f;
        s.PatrolIndex = (s.PatrolIndex + 1) % 4;
        machine.SetStatusState(s);
        return answer;
    }
    bool answer;
};

class RecordAction : public StateAction {
public:
    void Execute(IStateMachine& machine, float delta) override {
        MachineStatusState s = machine.StatusState();
        s.CurrentTransitionTime -= delta;
        machine.SetStatusState(s);
    }
};

class BrainAllocations : public gridtown::testing::WorldFixture {};

// Two states that hand the NPC back and forth through layered transitions, false branches and
// the fallback, with a record full of shared arrays: a thousand ticks allocate nothing.
TEST_F(BrainAllocations, LayeredGraphTicksWithoutAllocating) {
    auto patrol = MakeState(13), flee = MakeState(12);
    auto remain = std::make_shared<AIRemainInState>();
    auto stay = std::make_shared<StateTransition>();
    stay->Decisions = {std::make_shared<RecordDecision>(true), std::make_shared<RecordDecision>(false)};
    stay->TrueState = flee;
    stay->FalseState = remain;
    auto toFlee = std::make_shared<StateTransition>();
    toFlee->Decisions = {std::make_shared<RecordDecision>(true)};
    toFlee->TrueState = flee;
    toFlee->FalseState = remain;
    patrol->TransitionLayers.resize(2);
    patrol->TransitionLayers[0].Transitions = {stay};
    patrol->TransitionLayers[1].Transitions = {toFlee};
    patrol->Action = {std::make_shared<RecordAction>()};
    auto back = std::make_shared<Implementation::FallbackStateTransition>();
    back->decision = std::make_shared<RecordDecision>(true);
    auto sideways = std::make_shared<StateTransition>();
    sideways->TrueState = remain;  // applies its false branch: straight back to flee
    sideways->FalseState = flee;
    flee->TransitionLayers.resize(2);
    flee->TransitionLayers[0].Transitions = {sideways};
    flee->TransitionLayers[1].Transitions = {back};
    flee->Action = {std::make_shared<RecordAction>()};

    NPCBrainStateMachine* brain = CreateObject("npc")->AddComponent<NPCBrainStateMachine>();
    brain->SetInitialState(patrol);
    brain->SetCurrentState(patrol);
    brain->StateStatus.PatrolPositions = SharedArray<glm::vec3>::Make(std::vector<glm::vec3>(8));
    brain->StateStatus.RaycastHits = SharedArray<engine::RaycastHit>::Make(std::vector<engine::RaycastHit>(5));
    brain->StateStatus.AttackTarget = &brain->GetTransform();
    brain->Initialize();

    int patrolTicks = 0;
    allocations = 0;
    counting = true;
    for (int tick = 0; tick < 1000; ++tick) {
        if (brain->CurrentState() == patrol) ++patrolTicks;
        brain->ProcessUpdate(0.02f);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(patrolTicks, 500);  // the graph really went round
    // Built in code, the graph owns itself round its cycle; content graphs do not.
    flee->TransitionLayers.clear();
}

}  // namespace
