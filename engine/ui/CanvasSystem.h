#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Mesh;
class Material;
class MaterialPropertyBlock;
class EventSystem;

// One graphic as this frame's canvases show it, in drawing order.
struct CanvasEntry {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;          // the canvas it draws on
    float alpha = 1;             // the canvas groups' alpha
    bool visible = true;         // drawn (its canvas enabled; a mask's graphic may be hidden)
    bool blocksRaycasts = true;  // no canvas group above turns raycasts off
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    // Stencil masks: a mask's graphic writes its shape (Write), the graphics below draw where
    // the test passes (Test), and a second pass of the mask's graphic wipes the shape (Clear).
    // A mask inside another raises the stencil by one only where the outer shape is, so the
    // inner graphics pass only where both shapes are; its wipe lowers it back.
    enum class StencilPass { None, Write, Test, Clear };
    StencilPass stencil = StencilPass::None;
    bool maskGraphicShown = true;  // Write: also draw the mask's colour
    int stencilDepth = 0;          // the mask's nesting level (1 outermost), for Write/Test/Clear
};

struct CanvasStats {
    int drawCalls = 0;
    int graphics = 0;
    int triangles = 0;
};

// Lays the canvases out, keeps the frame's list of graphics in drawing order and draws them over
// the 3D view: after the frame's LateUpdate it updates the canvases; in the render phase it
// builds one screen-space mesh (a sub-mesh per run of graphics sharing a texture and material)
// and hands it to the render backend in a view of its own that only clears depth. Install it
// after the RenderSystem so the UI draws after the cameras.
class CanvasSystem : public WorldSystem {
public:
    CanvasSystem();
    ~CanvasSystem() override;
    static CanvasSystem* Current();

    void OnAfterLateUpdate() override;
    void OnRender() override;
    void OnFrameEnd() override;

    const CanvasStats& LastFrameStats() const { return stats_; }

private:
    void Draw();
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> defaultMaterial_;
    std::vector<std::unique_ptr<MaterialPropertyBlock>> blocks_;
    // A material with the stencil state of its pass; kept per source material and state.
    const Material* StencilVariant(const std::shared_ptr<Material>& source, const CanvasEntry& e);
    struct Variant {
        std::shared_ptr<Material> source, material;
        StencilState state;
    };
    std::vector<Variant> variants_;
    CanvasStats stats_;
    int64_t drawnFrame_ = -1;
};

// Adds the CanvasSystem and the EventSystem (call after the input and render systems).
EventSystem* InstallUi(World& world);

namespace detail {
// The graphics of the canvases as last updated, drawing order (topmost last).
const std::vector<CanvasEntry>& CanvasEntries();
void RegisterCanvas(Canvas* c);
void UnregisterCanvas(Canvas* c);
}  // namespace detail

}  // namespace engine
