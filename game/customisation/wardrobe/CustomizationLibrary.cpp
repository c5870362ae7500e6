/*
 * Holds the clothing catalogue and answers lookups by variant id or by type with linear scans of
 * Data. Results are pointers into Data, not copies, so they are valid only while that list is
 * unchanged.
 */
#include "game/customisation/wardrobe/CustomizationLibrary.h"

#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(MaterialVariant, "MaterialVariant") {
    t.Field("MaterialID", &MaterialVariant::MaterialID)
        .Field("AdditionalID", &MaterialVariant::AdditionalID)
        .Field("Variant", &MaterialVariant::Variant)
        .Field("Sprite", &MaterialVariant::Sprite);
}

GT_DEFINE_TYPE(CustomizationData, "CustomizationData") {
    t.Field("ID", &CustomizationData::ID)
        .Field("Type", &CustomizationData::Type)
        .Field("MeshData", &CustomizationData::MeshData)
        .Field("Variants", &CustomizationData::Variants);
}

GT_DEFINE_TYPE(CustomizationLibrary, "CustomizationLibrary") {
    t.Field("Data", &CustomizationLibrary::Data);
}

const CustomizationData* CustomizationLibrary::GetDataByIdVariant(const std::string& variantId,
                                                                  std::shared_ptr<engine::Material>* material) const {
    // Cleared first, so a failed lookup gives the caller null and not the material it passed in.
    if (material) material->reset();
    for (const CustomizationData& entry : Data)
        for (const MaterialVariant& v : entry.Variants)
            if (v.MaterialID == variantId) {
                // Shares ownership of the material, so it can outlive the catalogue's own
                // reference.
                if (material) *material = v.Variant;
                return &entry;
            }
    return nullptr;
}

const std::vector<const CustomizationData*>& CustomizationLibrary::GetDataByType(CustomizationType type) {
    // The previous result is overwritten in place, so a caller still looping over it would be
    // disturbed by a second call.
    filterList_.clear();
    for (const CustomizationData& entry : Data)
        if (entry.Type == type) filterList_.push_back(&entry);
    return filterList_;
}

// Scans in the same order as GetDataByIdVariant, so for a repeated id both settle on the same
// first variant.
const MaterialVariant* CustomizationLibrary::GetMaterialVariantByIdVariant(const std::string& variantId) const {
    for (const CustomizationData& entry : Data)
        for (const MaterialVariant& v : entry.Variants)
            if (v.MaterialID == variantId) return &v;
    return nullptr;
}
