#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// Bakes a base texture through a paint material into a new RGBA32 texture and keeps every
// texture it made under a 64-bit slot id until the slot is replaced, removed or disposed.
class CustomizeVehicleTextureGenerator : public engine::Asset {
    GT_TYPE(CustomizeVehicleTextureGenerator, engine::Asset)
public:
    using TextureMap = std::map<int64_t, std::shared_ptr<engine::Texture2D>>;

    // The next slot id to hand out.
    int64_t generatedId = 1;
    // The paint material; its shader reads _Color, _DecalPColor and _DecalSColor.
    std::shared_ptr<engine::Material> targetMaterial;

    // Id 0 takes a new slot (written back); another id replaces that slot's texture. Null (and
    // the slot untouched) without a base texture or paint material.
    std::shared_ptr<engine::Texture2D> CreateTexture(int64_t& id,
                                                     const std::shared_ptr<engine::Texture2D>& baseTexture,
                                                     const engine::Color& mainColor,
                                                     std::optional<engine::Color> secondaryColor = {},
                                                     std::optional<engine::Color> tertiaryColor = {});
    // False when nothing is kept under the id (nothing baked yet included).
    bool TryGetTexture(int64_t id, std::shared_ptr<engine::Texture2D>& tex) const;
    void RemoveTexture(int64_t id);
    // Drops every kept texture.
    void DisposeAll();

    // The kept textures; empty before the first bake.
    const std::optional<TextureMap>& vehicleMappingTexture() const { return map_; }

    // The paint mix of the bake, for when there is no device to render on.
    static void PaintOnCpu(const engine::Texture2D& mask, const engine::Color& mainColor,
                           const engine::Color& first, const engine::Color& second, engine::Texture2D& out);

    // The copy of the paint material the bakes draw with (null before the first bake).
    const engine::Material* BakeMaterial() const { return bakeMaterial_.get(); }

private:
    // A private copy of the paint material: the shared one is what the cars draw with, and a
    // bake must not leave its colours on every car.
    std::shared_ptr<engine::Material> bakeMaterial_;
    std::weak_ptr<engine::Material> bakeSource_;
    std::optional<TextureMap> map_;
};
