#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "game/framework/commands/IObjectCommand.h"

// One mini-game of the host's library: its template and the commands queued at launch and quit.
class MiniGameData : public engine::Asset {
    GT_TYPE(MiniGameData, engine::Asset)
public:
    std::string ID;
    engine::TemplateRef gameData;
    CommandList inCommands;
    CommandList outCommands;

    // Editing helpers: append a switch-off of an object (id left to fill in).
    void InActiveObject();
    void OutActiveObject();
};
