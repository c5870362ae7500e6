#pragma once
#include "engine/core/Asset.h"
#include "game/framework/commands/IObjectCommand.h"

// The commands run when something is entered and when it is left.
class InteractiveCommand : public engine::Asset {
    GT_TYPE(InteractiveCommand, engine::Asset)
public:
    CommandList inCommands;
    CommandList outCommands;

    // Editor helpers: each appends one blank ActiveObjectCommand.
    void InActiveObject();
    void OutActiveObject();
};
