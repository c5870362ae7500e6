#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Texture2D;

// The UI has a Sprite of its own (engine/ui/Sprite.h). This one lives in its own inline namespace
// so the two never share a symbol: both are exported, and the dynamic linker would bind one
// library's calls to the other's functions.
inline namespace render_sprite {

// A rectangle of a texture, sized in world units by pixelsPerUnit around its pivot.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    glm::vec4 rect{0, 0, 0, 0};  // pixels: x, y, width, height; zero size: the whole texture
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100);
    glm::vec4 PixelRect() const;
    // World-unit size.
    glm::vec2 Size() const;
};

}  // namespace render_sprite

// Draws a sprite as a quad in the object's XY plane (facing -Z), tinted, optionally flipped.
// In content "texture" names a PNG address drawn whole.
class SpriteRenderer : public Renderer {
    GT_TYPE(SpriteRenderer, Renderer)
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    std::string texture;

    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

private:
    void Rebuild() const;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable MaterialPropertyBlock block_;
    mutable glm::vec4 builtKey_{-1};
    mutable Color builtColor_;
    mutable const Sprite* builtSprite_ = nullptr;
};

}  // namespace engine
