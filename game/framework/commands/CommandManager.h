#pragma once
#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/framework/commands/IObjectCommand.h"

// The scene-wide queue of commands that must not overlap: one at a time, first in first out, at
// most one start per frame.
class CommandManager : public engine::Component {
    GT_TYPE(CommandManager, engine::Component)
public:
    static CommandManager* Instance();

    // The HUD's table, taken from the HUD root when the manager starts.
    engine::Ref<IObjectActivator> uiCommandManager;
    // The mini-game scene's table; set in the editor.
    engine::Ref<IObjectActivator> miniGameControlObject;

    // Enqueued unchanged (no binding).
    void AddCommand(std::shared_ptr<IObjectCommand> cmd);
    void AddCommand(const CommandList& cmds);
    // Binds an activation command to its table, then enqueues it; without the table it is
    // enqueued unbound and does nothing when started.
    void SetupCommand(std::shared_ptr<IObjectCommand> cmd);
    void SetupCommands(const CommandList& cmds);
    // True when nothing waits; the current command may still be running.
    bool IsComplete() const { return objectCommands_.empty(); }

    IObjectCommand* CurrentCommand() const { return currentCommand_.get(); }
    size_t QueuedCount() const { return objectCommands_.size(); }

    void ExecuteSequence();

protected:
    void Start() override;
    void Update() override { ExecuteSequence(); }

private:
    std::deque<std::shared_ptr<IObjectCommand>> objectCommands_;
    std::shared_ptr<IObjectCommand> currentCommand_;
};
