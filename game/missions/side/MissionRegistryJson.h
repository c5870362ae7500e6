#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/missions/side/MissionRegistry.h"

// The stored form of the side-mission registry: indented JSON, one member per mission id, each
// task tagged with "$type" ("MissionCore.<Kind>, Gridtown"), vectors with their derived members.
namespace MissionCore::RegistryJson {

inline constexpr std::string_view kModuleName = "Gridtown";

std::string Write(const MissionRegistry& registry);

struct ReadReport {
    // One line per entry that was dropped, naming it and why.
    std::vector<std::string> dropped;
};

// False (error says why) when the text does not parse or its root is not an object or null;
// out is left untouched then. Otherwise out holds the entries that read cleanly, in stored order;
// a bad entry, an id met again, or a task of no known kind is left out and reported.
bool Read(std::string_view text, MissionRegistry& out, ReadReport& report, std::string& error);

}  // namespace MissionCore::RegistryJson
