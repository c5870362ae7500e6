#pragma once
#include <memory>

#include "game/framework/commands/IObjectCommand.h"

// Fades the HUD's cover to opaque over 1 s; complete when the fade has ended. Without a HUD root
// or fade image it completes at once, so it never holds the queue.
class FadeInCommand : public IObjectCommand {
    GT_TYPE(FadeInCommand, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return *isComplete_; }
    void UpdateCommand() override {}

private:
    // Shared with the fade's callback, which may outlive the command.
    std::shared_ptr<bool> isComplete_ = std::make_shared<bool>(false);
};

// Starts the 1 s fade back to clear; complete at once.
class FadeOutCommand : public IObjectCommand {
    GT_TYPE(FadeOutCommand, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
