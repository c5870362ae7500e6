#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class RenderTexture;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

// What a livery canvas camera (orthographic, of the given half size, centred on origin) draws:
// the base image filling the view and the sprites over it in order, as an RGB24 image of
// size x size. The CPU stand-in for reading the canvas back where the backend cannot (headless).
std::shared_ptr<engine::Texture2D> ComposeCanvasOnCpu(const engine::Texture2D* base,
                                                      const std::vector<const engine::SpriteRenderer*>& sprites,
                                                      const glm::vec3& origin, float orthoSize, int size);

// The canvas read back as RGB24; null where the backend cannot read it.
std::shared_ptr<engine::Texture2D> ReadCanvas(engine::RenderTexture* canvas);
