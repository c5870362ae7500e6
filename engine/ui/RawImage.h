#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

// Any texture (render textures included) drawn over its rect; uvRect is x, y, width, height.
// In content the texture is a PNG address ("texture": "textures/Map.png").
class RawImage : public Graphic {
    GT_TYPE(RawImage, Graphic)
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};
    std::string textureAddress;

    std::shared_ptr<Texture> MainTexture() const override { return texture; }
    void PopulateMesh(VertexHelper& vh) override;
    void SetNativeSize() override;
};

}  // namespace engine
