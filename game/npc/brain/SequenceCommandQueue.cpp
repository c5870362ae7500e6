/*
 * Steps through commands one at a time, moving to the next once the current one reports complete.
 */
#include "game/npc/brain/SequenceCommandQueue.h"

#include "engine/core/Log.h"

namespace Core::AI {

void SequenceCommandQueue::ExecuteSequence(ICommandSystem& commandSystem, float delta) {
    if (isComplete_) return;
    if (!Commands) {
        GT_LOG_ERROR("SequenceCommandQueue: built without a command list; it completes as an empty sequence");
        Commands.emplace();
    }
    const auto& commands = *Commands;
    if (index < 0 || static_cast<size_t>(index) >= commands.size()) {
        Complete();
        return;
    }
    ICommand* command = commands[static_cast<size_t>(index)].get();
    if (command) command->UpdateCommand(commandSystem, delta);
    // An empty slot has nothing to wait for.
    if (!command || command->IsComplete()) {
        // At most one slot is passed per call: with two commands, index 1 waits for the next call
        // and index 2 completes the sequence.
        ++index;
        if (static_cast<size_t>(index) == commands.size()) Complete();
    }
}

void SequenceCommandQueue::Complete() {
    // Set before the event, so listeners already see a completed queue.
    isComplete_ = true;
    OnCompleteEvt.Raise();
}

}  // namespace Core::AI
