/*
 * Overrides texture and colours on each listed renderer without touching the shared material. Both
 * overloads read the renderer's current block, change their own properties and write it back, so
 * properties set by other code survive.
 */
#include "game/vehicles/VehicleCustomizePart.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

GT_DEFINE_TYPE(VehicleCustomizePart, "VehicleCustomizePart") {
    t.Field("affectRenderers", &VehicleCustomizePart::affectRenderers);
}

// The static local looks the name up once, on the first call, and later calls reuse the id; the
// three getters below work the same way.
int VehicleCustomizePart::S_MAIN_TEXTURE() {
    static const int id = engine::Shader::PropertyToID("_MainTex");
    return id;
}
int VehicleCustomizePart::S_PRIMARY_COLOR() {
    static const int id = engine::Shader::PropertyToID("_Color");
    return id;
}
int VehicleCustomizePart::S_SECONDARY_COLOR() {
    static const int id = engine::Shader::PropertyToID("_DecalPColor");
    return id;
}
int VehicleCustomizePart::S_TERIARTY_COLOR() {
    static const int id = engine::Shader::PropertyToID("_DecalSColor");
    return id;
}

void VehicleCustomizePart::ApplyCustomize(std::shared_ptr<engine::Texture> mainTex,
                                          const engine::Color& color) {
    engine::MaterialPropertyBlock block;
    for (auto& r : affectRenderers) {
        if (!r) continue;
        // One block serves the whole loop, so it is cleared to keep one renderer's properties from
        // reaching the next.
        block.Clear();
        r->GetPropertyBlock(block);
        block.SetTexture(S_MAIN_TEXTURE(), mainTex);
        block.SetColor(S_PRIMARY_COLOR(), color);
        r->SetPropertyBlock(block);
    }
}

void VehicleCustomizePart::ApplyCustomize(std::shared_ptr<engine::Texture> mainTex,
                                          const engine::Color& mainColor,
                                          std::optional<engine::Color> secondaryColor,
                                          std::optional<engine::Color> teriartyColor) {
    const engine::Color none(0, 0, 0, 0);
    engine::MaterialPropertyBlock block;
    for (auto& r : affectRenderers) {
        if (!r) continue;
        block.Clear();
        r->GetPropertyBlock(block);
        block.SetColor(S_PRIMARY_COLOR(), mainColor);
        // Omitted colours are written too, so a decal colour left by an earlier call does not
        // linger.
        block.SetColor(S_SECONDARY_COLOR(), secondaryColor.value_or(none));
        block.SetColor(S_TERIARTY_COLOR(), teriartyColor.value_or(none));
        block.SetTexture(S_MAIN_TEXTURE(), mainTex);
        r->SetPropertyBlock(block);
    }
}
