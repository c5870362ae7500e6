#pragma once
#include <memory>

namespace engine {
class Mesh;
class Renderer;
}  // namespace engine

// Puts a shared mesh on a body part, whether it is drawn skinned or through a mesh filter.
void SetPartMesh(engine::Renderer& renderer, std::shared_ptr<engine::Mesh> mesh);
