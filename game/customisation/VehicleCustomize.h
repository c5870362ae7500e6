/*
 * Holds the objects that car parts are applied to and the look last given to them. The type fields
 * decide which kind of part an id counts as. UpdateGraphic is the entry for one part id, while
 * UpdateColor, UpdateWheels and UpdateDecal take assets already loaded.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/framework/items/ItemData.h"
#include "game/vehicles/ItemAssetLoads.h"
#include "game/vehicles/VehicleCustomizePart.h"

// The show-room car's look: paint, wheels and decal from the car-part library, written through
// the car's VehicleCustomizePart.
class VehicleCustomize : public engine::Component {
    GT_TYPE(VehicleCustomize, engine::Component)
public:
    // Each mount carries one wheel; changing wheels destroys whatever hangs under it.
    std::vector<engine::Ref<engine::Transform>> PosWheels;
    std::shared_ptr<TypeData> ColorType;
    std::shared_ptr<TypeData> WheelType;
    std::shared_ptr<TypeData> DecalType;
    engine::Ref<engine::Renderer> bodymesh;
    engine::Ref<VehicleCustomizePart> vehicleCustomizePart;

    // Starts white and takes the body material's colour in Initialize; the frame trace reports it
    // as the paint.
    engine::Color mainColor{1, 1, 1, 1};
    engine::Color firstcolor{0, 0, 0, 0};
    engine::Color secondcolor{0, 0, 0, 0};
    // Comes from the body material until a decal replaces it; paint parts need it non-null.
    std::shared_ptr<engine::Texture> maintext;
    std::shared_ptr<engine::Material> BodyMaterial;

    void Initialize(const std::string& vehicleId);
    void LoadCurrentGraphic(const std::string& vehicleId);
    void UpdateGraphic(const std::string& partId);
    void UpdateColor(std::shared_ptr<engine::Texture> texture, const engine::Color& color);
    void UpdateWheels(const engine::TemplateRef& wheel);
    void UpdateDecal(std::shared_ptr<engine::Texture> texture, std::optional<engine::Color> first,
                     std::optional<engine::Color> second);

private:
    void MaskToDecalSlot();

    ItemAssetLoads loads_;
};
