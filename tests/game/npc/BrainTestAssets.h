#pragma once
#include <memory>
#include <vector>

#include "game/npc/brain/AIRemainInState.h"
#include "game/npc/brain/AIState.h"
#include "game/npc/brain/BaseStateTransition.h"
#include "game/npc/brain/StateAction.h"
#include "game/npc/brain/StateDecision.h"

// Graph pieces made in code for the brain tests: decisions with a fixed answer and actions and
// transitions that count their calls.
namespace npctest {

class FixedDecision : public Core::AI::StateDecision {
public:
    explicit FixedDecision(bool answer) : answer(answer) {}
    bool Decide(Core::AI::IStateMachine&) override {
        ++asked;
        return answer;
    }
    bool answer;
    int asked = 0;
};

class CountingAction : public Core::AI::StateAction {
public:
    void Execute(Core::AI::IStateMachine&, float delta) override {
        ++runs;
        lastDelta = delta;
    }
    int runs = 0;
    float lastDelta = 0;
};

class CountingTransition : public Core::AI::BaseStateTransition {
public:
    bool Execute(Core::AI::IStateMachine&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

inline std::shared_ptr<Core::AI::AIState> MakeState(int runtimeID) {
    auto s = std::make_shared<Core::AI::AIState>();
    s->runtimeID = runtimeID;
    return s;
}

}  // namespace npctest
