#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// Writes a look into the body renderers through per-renderer property blocks, so cars sharing
// a material each show their own paint.
class VehicleCustomizePart : public engine::Component {
    GT_TYPE(VehicleCustomizePart, engine::Component)
public:
    static int S_MAIN_TEXTURE();
    static int S_PRIMARY_COLOR();
    static int S_SECONDARY_COLOR();
    static int S_TERIARTY_COLOR();

    std::vector<engine::Ref<engine::Renderer>> affectRenderers;

    // Texture and main colour; the decal colours stay as they were.
    void ApplyCustomize(std::shared_ptr<engine::Texture> mainTex, const engine::Color& color);
    // A missing decal colour writes (0, 0, 0, 0).
    void ApplyCustomize(std::shared_ptr<engine::Texture> mainTex, const engine::Color& mainColor,
                        std::optional<engine::Color> secondaryColor,
                        std::optional<engine::Color> teriartyColor = {});
};
