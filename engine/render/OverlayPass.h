#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture;

// The last pass of a frame: full-screen textured quads with alpha over the scene and the
// canvases (screen fades). Each frame, headless too, it raises `drawing` once, so drawers advance
// their state exactly once per frame and queue their quads; then it draws them in that order.
class OverlayPass : public WorldSystem {
public:
    OverlayPass();
    ~OverlayPass() override;

    // The current world's pass, added on first use (after the canvases, so it draws over them).
    static OverlayPass* Ensure();

    Event<> drawing;
    // The texture stretched over the whole screen, tinted (alpha included). Null draws the tint.
    void DrawFullScreen(std::shared_ptr<Texture> texture, const Color& tint = Color::White());

    // Quads drawn in the last frame, for tests and --stats.
    int LastFrameQuads() const { return lastQuads_; }

    void OnFrameEnd() override;

private:
    struct Quad {
        std::shared_ptr<Texture> texture;
        Color tint;
    };
    std::vector<Quad> queued_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::unique_ptr<MaterialPropertyBlock> block_;
    int lastQuads_ = 0;
};

}  // namespace engine
