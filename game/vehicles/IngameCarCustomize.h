#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

struct CarCustomize;
class CustomizeVehicleTextureGenerator;

// The player's own car in the world: rebuilds the look of the selected car from the saved
// profile (paint baked into a texture slot of the shared generator, wheel models at every
// mount), or takes a texture and colours straight from the vehicle builder.
class IngameCarCustomize : public engine::Component {
    GT_TYPE(IngameCarCustomize, engine::Component)
public:
    std::shared_ptr<engine::Material> targetMaterial;
    std::vector<engine::Ref<engine::Transform>> wheelGraphics;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    // The last paint baked from a decal part.
    std::shared_ptr<engine::Texture2D> gent;
    bool autoLoad = false;
    // This car's slot in the generator; 0 before its first bake.
    int64_t id = 0;

    // Bakes and applies a car record's look; false when the load failed at a part (nothing is
    // applied then) or there is no generator.
    bool LoadFromProfile(const CarCustomize& carCustomize,
                         const std::shared_ptr<engine::Texture2D>& defaultTexture);
    void LoadVehicle(const std::shared_ptr<engine::Texture2D>& targetText,
                     const engine::TemplateRef& wheelObject);
    void LoadVehicleCustomized(const std::shared_ptr<engine::Texture2D>& texture,
                               const engine::TemplateRef& wheelObject, const engine::Color& mainColor,
                               std::optional<engine::Color> secondaryColor = {},
                               std::optional<engine::Color> teriartyColor = {});

    // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name ("red", "white"...).
    static bool TryParseHtmlString(std::string_view text, engine::Color& out);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadOnStart();
    void MountWheels(const engine::TemplateRef& wheelObject);

    // The generator this car's slot lives in.
    std::shared_ptr<CustomizeVehicleTextureGenerator> generator_;
    // The wheels this component mounted, replaced when a look is applied again.
    std::vector<engine::Ref<engine::GameObject>> mountedWheels_;
};
