/*
 * Queues commands and runs them one at a time, driven from Update through ExecuteSequence.
 * Commands enter through AddCommand as they are, or through SetupCommand, which first ties
 * activation commands to the HUD table or the mini-game table. Start fetches the HUD table, so HUD
 * commands set up before uiCommandManager is filled stay unbound.
 */
#include "game/framework/commands/CommandManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/framework/commands/Commands.h"

GT_DEFINE_TYPE(CommandManager, "CommandManager") {
    t.Field("miniGameControlObject", &CommandManager::miniGameControlObject);
}

namespace {
// The callback keeps the reference, not a raw pointer, and resolves it on each call, so once the
// target is gone the command does nothing.
std::function<void(const std::string&, bool)> BindTo(const engine::Ref<IObjectActivator>& target) {
    return [target](const std::string& id, bool enable) {
        if (IObjectActivator* t = target.Get()) t->ActiveObject(id, enable);
    };
}
}  // namespace

CommandManager* CommandManager::Instance() {
    return engine::SceneSingleton<CommandManager>::Instance();
}

void CommandManager::Start() {
    IGameplayHUD* hud = engine::SceneSingleton<IGameplayHUD>::Instance();
    if (!hud) {
        GT_LOG_WARNING("CommandManager: no gameplay HUD; HUD commands will do nothing");
        return;
    }
    uiCommandManager = engine::Ref<IObjectActivator>(hud->GetUICommandManager());
}

void CommandManager::AddCommand(std::shared_ptr<IObjectCommand> cmd) {
    if (cmd) objectCommands_.push_back(std::move(cmd));
}

void CommandManager::AddCommand(const CommandList& cmds) {
    for (const auto& cmd : cmds) AddCommand(cmd);
}

void CommandManager::SetupCommand(std::shared_ptr<IObjectCommand> cmd) {
    if (!cmd) return;
    if (auto* fn = dynamic_cast<ActiveFunctionCommand*>(cmd.get())) {
        if (uiCommandManager) {
            fn->OnActivateObject = BindTo(uiCommandManager);
        } else {
            GT_LOG_WARNING("SetupCommand: no HUD command table for '" << fn->objectId << "'");
            // A command can be shared and set up more than once, so a binding from an earlier
            // setup is dropped here.
            fn->OnActivateObject = nullptr;
        }
    } else if (auto* obj = dynamic_cast<ActiveObjectCommand*>(cmd.get())) {
        if (miniGameControlObject) {
            obj->OnActivateObject = BindTo(miniGameControlObject);
        } else {
            GT_LOG_WARNING("SetupCommand: no mini-game control object for '" << obj->objectId << "'");
            obj->OnActivateObject = nullptr;
        }
    }
    objectCommands_.push_back(std::move(cmd));
}

void CommandManager::SetupCommands(const CommandList& cmds) {
    for (const auto& cmd : cmds) SetupCommand(cmd);
}

void CommandManager::ExecuteSequence() {
    // A waiting command is not polled while nothing is queued behind it.
    if (objectCommands_.empty()) return;
    if (!currentCommand_) {
        currentCommand_ = std::move(objectCommands_.front());
        objectCommands_.pop_front();
        currentCommand_->Start();
    }
    currentCommand_->UpdateCommand();
    // The next command waits for the next frame. With a scene load and a teleport queued, the load
    // starts in one frame, is polled in later ones and dropped when done, and the teleport starts
    // in the frame after that.
    if (currentCommand_->IsComplete()) currentCommand_.reset();
}
