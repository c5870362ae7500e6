/*
 * Fills a decal family's cell and counts its colours among the parts of the current car. The count
 * is taken when the cell is filled, so a later purchase shows only after filling it again.
 */
#include "game/customisation/ShopColorItemUIElement.h"

#include "engine/core/Log.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(ShopColorItemUIElement, "ShopColorItemUIElement") {
    t.Field("txtOnwed", &ShopColorItemUIElement::txtOnwed);
}

void ShopColorItemUIElement::Initialized(std::shared_ptr<ItemUIElementData> data) {
    // Runs before the checks, so the base cell gets its data even when the item is no decal
    // family.
    ShopItemUIElement::Initialized(data);
    if (!data) return;
    auto* decal = dynamic_cast<DecalData*>(data->_item.get());
    GT_CFAIL_IF(!decal, "'" << data->Id() << "' is not a decal family");
    int owned = 0;
    ProgressManager* progress = ProgressManager::Instance();
    const CarCustomize* car = progress ? progress->GetCurrentCar() : nullptr;
    if (car && decal->typeDecal) {
        for (const VehiclePart& part : car->parts) {
            // Only parts of the family's own type count; two matches among five colours end the
            // text in 2/5.
            if (part.type != decal->typeDecal->Id) continue;
            for (const auto& colour : decal->colorDecals)
                if (colour && colour->ItemId == part.id) ++owned;
        }
    }
    if (engine::Text* text = txtOnwed.Get())
        text->SetText("ONWED " + std::to_string(owned) + "/" + std::to_string(decal->colorDecals.size()));
}
