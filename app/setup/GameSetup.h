#pragma once
#include <string>

namespace engine {
class World;
}

namespace gridtown {

// The systems every run of the game installs before the window opens, in frame order: content,
// the frame trace (when traceFile is set), input (playing inputFile when set), tweens, audio,
// physics, animation and the render test scene. False when the trace file cannot be written;
// everything else is installed anyway.
bool InstallGameSystems(engine::World& world, const std::string& traceFile = {},
                        const std::string& inputFile = {});

}  // namespace gridtown
