/*
 * Converts between task kinds and their stored names by searching one table, so both directions
 * stay in step.
 */
#include "game/missions/side/Task.h"

#include <array>
#include <utility>

namespace MissionCore {
namespace {

// Only these names make a kind; anything else reads as a plain Task.
constexpr std::array<std::pair<TaskKind, std::string_view>, 4> kKinds{{
    {TaskKind::MoveToTarget, "MissionCore.MoveToTargetTask"},
    {TaskKind::KillTarget, "MissionCore.KillTargetTask"},
    {TaskKind::Survival, "MissionCore.SurvivalTask"},
    {TaskKind::EscortPersonWithVehicle, "MissionCore.EscortPersonWithVehicleTask"},
}};

}  // namespace

std::string_view TaskKindName(TaskKind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    // Plain has no row, so it ends here; its name reads back as Plain through the fallback in
    // TaskKindFromName.
    return "MissionCore.Task";
}

TaskKind TaskKindFromName(std::string_view fullName) {
    for (const auto& [k, name] : kKinds)
        if (name == fullName) return k;
    return TaskKind::Plain;
}

// False for "MissionCore.Task" too, since that name reads as Plain just as an unknown one does.
bool IsTaskKindName(std::string_view fullName) {
    return TaskKindFromName(fullName) != TaskKind::Plain;
}

}  // namespace MissionCore
