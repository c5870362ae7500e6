#pragma once
#include <string>

namespace engine {

// Folder for everything the game saves: $GRIDTOWN_DATA_DIR, else $XDG_DATA_HOME/gridtown, else
// ~/.local/share/gridtown, unless SetPersistentDataPath overrides it. Created (mkdir -p) on use;
// a folder that cannot be created is logged and still returned, so callers fail on their own open.
std::string PersistentDataPath();

// The app's --data-dir. An empty dir goes back to the environment lookup.
void SetPersistentDataPath(std::string dir);

}  // namespace engine
