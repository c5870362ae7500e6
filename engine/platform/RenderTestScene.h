#pragma once
#include <string>

namespace engine {

class World;

// "RenderTest": a lit scene of primitives, materials, a sprite, a line, a trail and particles,
// with an orbit camera (mouse and keyboard). Registered as a code scene.
inline constexpr const char* kRenderTestScene = "RenderTest";
void RegisterRenderTestScene(World& world);

}  // namespace engine
