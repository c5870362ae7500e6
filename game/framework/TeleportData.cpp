/*
 * Exposes the fields of a teleport entry and implements its helpers for adding commands. Command
 * types known here are created directly; two others are created by name through the command
 * registry. Both ways append to the same list, which TeleportInteractive later hands to the
 * command queue.
 */
#include "game/framework/TeleportData.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/framework/commands/Commands.h"

GT_DEFINE_TYPE(TeleportData, "TeleportData") {
    t.Field("id", &TeleportData::id)
        .Field("isLoadScene", &TeleportData::isLoadScene)
        .Field("position", &TeleportData::position)
        .Field("pointTeleport", &TeleportData::pointTeleport)
        .Field("rotationTeleport", &TeleportData::rotationTeleport)
        .Field("PosCamera", &TeleportData::PosCamera)
        .Field("commands", &TeleportData::commands)
        .Field("cameraFlag", &TeleportData::cameraFlag)
        .Field("TransformMakerType", &TeleportData::TransformMakerType)
        .Field("InTheBuilding", &TeleportData::InTheBuilding);
}

namespace {
// The ambient-sound and unequip commands live in libraries above this one.
void AppendRegistered(CommandList& commands, const char* typeName) {
    // The registry gives null for a name it cannot build; the list is then left as it was, so it
    // gains no null entry here.
    if (std::shared_ptr<IObjectCommand> cmd = MakeRegisteredCommand(typeName)) commands.push_back(std::move(cmd));
}
}  // namespace

void TeleportData::AddActiveFuntion() { AddCommand<ActiveFunctionCommand>(); }
void TeleportData::ActiveObject() { AddCommand<ActiveObjectCommand>(); }
void TeleportData::TeleportObject() { AddCommand<TeleportObjectCommand>(); }
void TeleportData::AddSceneLoadCommand() { AddCommand<LoadSceneCommand>(); }
// These names must match the registered ones exactly, since a mismatch is only found at run time;
// the second has no "Command" suffix.
void TeleportData::AddAmbientSoundCommand() { AppendRegistered(commands, "AmbientSoundCommand"); }
void TeleportData::UnequipWeaponCommand() { AppendRegistered(commands, "UnequipWeapon"); }
void TeleportData::TeleportObjectTeleportCommand() { AddCommand<OnTeleportCommand>(); }
