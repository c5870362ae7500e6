#pragma once
#include <string>
#include <vector>

namespace engine {

// Loads every .json file under the content root the way the game does: scenes into a fresh
// World, templates by instantiating them, data assets, the layer file; files of other folders
// are parsed. Returns the error lines logged on the way (empty when all is well). Creates its
// own worlds, so no World may exist while it runs. Every type the content names must be linked
// into the calling program.
std::vector<std::string> CheckAllContent();

}  // namespace engine
