#pragma once

namespace engine {

// Ends the running game with an exit code (the app returns the highest one asked for): the
// current World stops after this frame. For errors the game cannot go on from, such as a
// gameplay scene that failed to load.
void RequestAppExit(int code);
// 0 until something asked for an exit code.
int RequestedAppExitCode();

}  // namespace engine
