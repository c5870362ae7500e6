#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"

namespace engine {

class Texture;

// A region of a texture for UI images. As a data asset:
//   {"type": "Sprite", "fields": {"texture": "textures/ui/Knob.png", "rect": [0, 0, 64, 64],
//    "border": [8, 8, 8, 8], "pivot": [0.5, 0.5]}}
// rect is in pixels (x, y from the bottom left, width, height; zero size: the whole texture);
// border is left, bottom, right, top in pixels, for sliced images.
class Sprite : public Asset {
    GT_TYPE(Sprite, Asset)
public:
    std::string textureAddress;
    glm::vec4 rect{0};
    glm::vec4 border{0};
    glm::vec2 pivot{0.5f, 0.5f};

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec4 rect = glm::vec4(0),
                                          glm::vec2 pivot = {0.5f, 0.5f}, glm::vec4 border = glm::vec4(0));

    // Never null: a placeholder texture when none loads.
    std::shared_ptr<Texture> GetTexture() const;
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    // The rect in pixels, the whole texture when unset.
    glm::vec4 PixelRect() const;
    // uv min (x, y) and max (z, w).
    glm::vec4 UvRect() const;

    void OnLoaded() override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
