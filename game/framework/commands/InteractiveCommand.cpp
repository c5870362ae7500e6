/*
 * Registers the two command lists for content and lets code append to them.
 */
#include "game/framework/commands/InteractiveCommand.h"

#include "game/framework/commands/Commands.h"

GT_DEFINE_TYPE(InteractiveCommand, "InteractiveCommand") {
    t.Field("inCommands", &InteractiveCommand::inCommands)
        .Field("outCommands", &InteractiveCommand::outCommands);
}

// The new entry still needs its objectId, and isEnable starts as false.
void InteractiveCommand::InActiveObject() {
    inCommands.push_back(std::make_shared<ActiveObjectCommand>());
}

void InteractiveCommand::OutActiveObject() {
    outCommands.push_back(std::make_shared<ActiveObjectCommand>());
}
