/*
 * Bakes a decal mask and up to three colours into a texture and keeps the result in a map under an
 * id. CreateTexture draws through a private material copy into a temporary render target, reads
 * the pixels back, and falls back to PaintOnCpu when the read fails. The map is created at the
 * first bake, so the other methods cope with its absence.
 */
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

GT_DEFINE_TYPE(CustomizeVehicleTextureGenerator, "CustomizeVehicleTextureGenerator") {
    t.Field("generatedId", &CustomizeVehicleTextureGenerator::generatedId)
        .Field("targetMaterial", &CustomizeVehicleTextureGenerator::targetMaterial);
}

// Lays the first colour over the main one by the mask's red, then the second over that by green,
// each weighted by its own alpha. Red 1 with a first alpha of 0.5 lands halfway between main and
// first. Where both masks are full, an opaque second colour hides the first. Alpha comes from the
// main colour alone.
void CustomizeVehicleTextureGenerator::PaintOnCpu(const engine::Texture2D& mask,
                                                  const engine::Color& mainColor, const engine::Color& first,
                                                  const engine::Color& second, engine::Texture2D& out) {
    out.Reinitialize(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x) {
            const engine::Color m = mask.GetPixel(x, y);
            engine::Color c = engine::Color::Lerp(mainColor, first, m.r * first.a);
            c = engine::Color::Lerp(c, second, m.g * second.a);
            c.a = mainColor.a;
            out.SetPixel(x, y, c);
        }
    out.Apply();
}

std::shared_ptr<engine::Texture2D> CustomizeVehicleTextureGenerator::CreateTexture(
    int64_t& id, const std::shared_ptr<engine::Texture2D>& baseTexture, const engine::Color& mainColor,
    std::optional<engine::Color> secondaryColor, std::optional<engine::Color> tertiaryColor) {
    GT_CFAIL_IF_V(!baseTexture || baseTexture->Width() <= 0 || baseTexture->Height() <= 0, nullptr,
                  "no base texture to bake");
    GT_CFAIL_IF_V(!targetMaterial, nullptr, "no paint material");
    if (!map_) map_.emplace();
    if (id != 0) {
        // Drops the old texture before the new one is made; anyone still holding its shared
        // pointer keeps the old image.
        map_->erase(id);
    } else {
        id = generatedId++;
    }
    const int w = baseTexture->Width(), h = baseTexture->Height();
    std::shared_ptr<engine::RenderTexture> target = engine::RenderTexture::GetTemporary(w, h, 0);

    // A missing decal colour becomes alpha 0, which gives it no weight in the mix.
    const engine::Color none(0, 0, 0, 0);
    const engine::Color first = secondaryColor.value_or(none), second = tertiaryColor.value_or(none);
    // The copy is remade when targetMaterial points to another material, or when the old source
    // has died and its weak pointer locks to null. Edits to the same source material after cloning
    // do not reach the copy.
    if (!bakeMaterial_ || bakeSource_.lock() != targetMaterial) {
        bakeMaterial_ = engine::Material::Clone(*targetMaterial);
        bakeSource_ = targetMaterial;
    }
    bakeMaterial_->SetColor(engine::ShaderIds::Color, mainColor);
    bakeMaterial_->SetColor(engine::ShaderIds::DecalPColor, first);
    bakeMaterial_->SetColor(engine::ShaderIds::DecalSColor, second);
    // The base texture is the paint's decal mask: red shows the first decal colour, green the
    // second, the rest the main colour.
    bakeMaterial_->SetTexture(engine::ShaderIds::DecalTex, baseTexture);
    engine::Graphics::Blit(engine::Texture2D::White().get(), target.get(), bakeMaterial_.get());

    auto tex = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32);
    tex->name = "paint " + std::to_string(id);
    if (!target->ReadPixels(*tex)) {
        // No device to bake on (no renderer): the same mix on the CPU.
        PaintOnCpu(*baseTexture, mainColor, first, second, *tex);
    }
    // The pooled target is free again at once: the copy holds the pixels.
    engine::RenderTexture::ReleaseTemporary(target);
    // Lets go of the base texture, which the long-lived copy would otherwise go on referencing
    // until the next bake.
    bakeMaterial_->SetTexture(engine::ShaderIds::DecalTex, nullptr);
    (*map_)[id] = tex;
    return tex;
}

bool CustomizeVehicleTextureGenerator::TryGetTexture(int64_t id,
                                                     std::shared_ptr<engine::Texture2D>& tex) const {
    tex = nullptr;
    if (!map_) return false;
    auto it = map_->find(id);
    if (it == map_->end()) return false;
    tex = it->second;
    return true;
}

void CustomizeVehicleTextureGenerator::RemoveTexture(int64_t id) {
    if (map_) map_->erase(id);
}

void CustomizeVehicleTextureGenerator::DisposeAll() {
    if (map_) map_->clear();
}
