#include "game/vehicles/ItemHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"

GT_DEFINE_TYPE(ItemHelpers, "ItemHelpers") {
    t.Field("resourceLibaryData", &ItemHelpers::resourceLibaryData)
        .Field("textureGenerator", &ItemHelpers::textureGenerator);
}

namespace {
// A handle, so a destroyed helper reads as absent rather than dangling.
engine::Ref<ItemHelpers>& Current() {
    static engine::Ref<ItemHelpers> current;
    return current;
}
}  // namespace

ItemHelpers* ItemHelpers::Instance() {
    return Current().Get();
}

void ItemHelpers::Awake() {
    Current() = this;
    helperDict.clear();
    if (!resourceLibaryData) {
        GT_LOG_ERROR("ItemHelpers on '" << GetGameObject().GetName() << "': no catalogue set");
        return;
    }
    for (const auto& item : resourceLibaryData->ItemDatas) {
        if (!item) continue;
        if (!helperDict.emplace(item->ItemId, item).second)
            GT_LOG_WARNING("ItemHelpers: item id '" << item->ItemId
                                                    << "' is listed twice; the first is kept");
    }
}

void ItemHelpers::Update() {
    loads_.CompleteAll();
}

void ItemHelpers::OnDestroy() {
    // The generator is shared by every scene using it; its textures end with the scene that owns
    // it, the one whose helpers are current. Cars of other scenes free their own slots.
    if (textureGenerator && Current().Get() == this) textureGenerator->DisposeAll();
}

ItemData* ItemHelpers::GetData(const std::string& id) const {
    if (id.empty()) return nullptr;
    auto it = helperDict.find(id);
    if (it == helperDict.end()) {
        GT_LOG_ERROR("ItemHelpers: no catalogue item '" << id << "'");
        return nullptr;
    }
    return it->second.get();
}

bool ItemHelpers::GetIngameAssetRef(const std::string& id, std::string& assetRef) const {
    auto it = helperDict.find(id);
    if (it == helperDict.end() || !it->second) {
        assetRef.clear();
        return false;
    }
    assetRef = it->second->AssetRef;
    return true;
}

bool ItemHelpers::GetIngameObject(const std::string& id, engine::TemplateRef& instance) {
    instance = {};
    ItemData* item = GetData(id);
    if (!item) return false;
    // A load already running is waited for; a failed one is not a template.
    return loads_.LoadTemplate(item->AssetRef, instance);
}
