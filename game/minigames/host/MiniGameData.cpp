/*
 * Registers the fields of a mini-game entry and lets an editor append a default-made object
 * command to its launch or quit list.
 */
#include "game/minigames/host/MiniGameData.h"

#include <memory>

#include "game/framework/commands/Commands.h"

GT_DEFINE_TYPE(MiniGameData, "MiniGameData") {
    t.Field("ID", &MiniGameData::ID);
    t.Field("gameData", &MiniGameData::gameData);
    t.Field("inCommands", &MiniGameData::inCommands);
    t.Field("outCommands", &MiniGameData::outCommands);
}

void MiniGameData::InActiveObject() {
    inCommands.push_back(std::make_shared<ActiveObjectCommand>());
}
void MiniGameData::OutActiveObject() {
    outCommands.push_back(std::make_shared<ActiveObjectCommand>());
}
