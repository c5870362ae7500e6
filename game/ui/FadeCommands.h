#pragma once
#include <memory>

#include "engine/tween/Tween.h"
#include "game/framework/commands/IObjectCommand.h"

// Fades the HUD's cover to opaque over 1 s; complete when that fade has ended, or when there is
// nothing to wait for: no HUD root or fade image, or another fade replaced this one (the queue
// would otherwise hold every later command).
class FadeInCommand : public IObjectCommand {
    GT_TYPE(FadeInCommand, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return *isComplete_ || (started_ && !fade_.IsActive()); }
    void UpdateCommand() override {}

private:
    // Shared with the fade's callback, which may outlive the command.
    std::shared_ptr<bool> isComplete_ = std::make_shared<bool>(false);
    engine::Tween fade_;
    bool started_ = false;
};

// Starts the 1 s fade back to clear; complete at once.
class FadeOutCommand : public IObjectCommand {
    GT_TYPE(FadeOutCommand, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
