#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

// The wardrobe's own clothing catalogue. It shares nothing with the shop's library.
enum class CustomizationType : int {
    SKIN = 0,
    HAIR = 1,
    SHOES = 2,
    SHIRT = 3,
    SHIRT_SLEEVE = 4,
    SHIRT_HOODIE = 5,
    PANTS = 6
};

struct MaterialVariant {
    GT_RECORD(MaterialVariant)
public:
    std::string MaterialID;
    // A shirt's matching sleeve variant, or empty.
    std::string AdditionalID;
    std::shared_ptr<engine::Material> Variant;
    std::shared_ptr<engine::Sprite> Sprite;
};

struct CustomizationData {
    GT_RECORD(CustomizationData)
public:
    std::string ID;
    CustomizationType Type = CustomizationType::SKIN;
    std::string MeshData;  // a mesh address
    std::vector<MaterialVariant> Variants;
};

class CustomizationLibrary : public engine::Asset {
    GT_TYPE(CustomizationLibrary, engine::Asset)
public:
    std::vector<CustomizationData> Data;

    // The first entry, in catalogue order, holding a variant with that id; *material is that
    // variant's material (null when not found).
    const CustomizationData* GetDataByIdVariant(const std::string& variantId,
                                                std::shared_ptr<engine::Material>* material = nullptr) const;
    // Refills and returns one shared list: do not keep it across calls.
    const std::vector<const CustomizationData*>& GetDataByType(CustomizationType type);
    const MaterialVariant* GetMaterialVariantByIdVariant(const std::string& variantId) const;

private:
    std::vector<const CustomizationData*> filterList_;
};
