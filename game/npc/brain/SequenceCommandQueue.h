#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "game/npc/brain/ICommand.h"

namespace Core::AI {

// Runs a sequence of commands, one update per call; built in code, run until complete, dropped.
class SequenceCommandQueue {
public:
    SequenceCommandQueue() = default;
    explicit SequenceCommandQueue(std::vector<std::shared_ptr<ICommand>> commands) : Commands(std::move(commands)) {}

    // Unset means the creator gave no list: run as an empty one, with an error line.
    std::optional<std::vector<std::shared_ptr<ICommand>>> Commands;
    int index = 0;
    engine::Event<> OnCompleteEvt;

    bool IsComplete() const { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }

    // Updates the command at index; once the last one reports complete, raises OnCompleteEvt
    // once. An empty sequence completes at its first call, so its owner can drop it.
    void ExecuteSequence(ICommandSystem& commandSystem, float delta);

private:
    void Complete();

    bool isComplete_ = false;
};

}  // namespace Core::AI
