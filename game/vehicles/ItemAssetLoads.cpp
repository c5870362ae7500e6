/*
 * Keeps one record per asset address and moves it from running to succeeded or failed. Starting
 * only adds the record; the loading itself happens synchronously in Finish, reached through Wait
 * for one address or CompleteAll for the rest. LoadTemplate and LoadTexture chain start, wait and
 * fetch into one call.
 */
#include "game/vehicles/ItemAssetLoads.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

// The first start fixes an address's kind and later ones change nothing, so a failed address is
// not tried again until Clear empties the map.
void ItemAssetLoads::Start(const std::string& address, bool texture) {
    auto [it, added] = loads_.try_emplace(address);
    if (added) it->second.texture = texture;
}

void ItemAssetLoads::StartTemplate(const std::string& address) {
    Start(address, false);
}

void ItemAssetLoads::StartTexture(const std::string& address) {
    Start(address, true);
}

ItemAssetLoads::Status ItemAssetLoads::GetStatus(const std::string& address) const {
    auto it = loads_.find(address);
    return it == loads_.end() ? Status::None : it->second.status;
}

// Only a running load does any work, so waiting again on a finished one just returns its status
// and logs nothing new.
void ItemAssetLoads::Finish(const std::string& address, Load& load) {
    if (load.status != Status::Running) return;
    if (address.empty()) {
        load.status = Status::Failed;
        GT_LOG_ERROR("ItemAssetLoads: an item names no asset");
        return;
    }
    if (load.texture) {
        std::shared_ptr<engine::Texture2D> tex = engine::Texture2D::Load(address);
        // The placeholder stands in on screen; the load itself failed.
        if (tex && !tex->IsPlaceholder()) {
            load.tex = std::move(tex);
            load.status = Status::Succeeded;
        } else {
            load.status = Status::Failed;
        }
        return;
    }
    std::string error;
    // Only whether the JSON loads matters here; the template handed out later is just a reference
    // made from the address.
    if (engine::ContentDatabase::Get().LoadJson(address, error)) {
        load.status = Status::Succeeded;
    } else {
        load.status = Status::Failed;
        GT_LOG_ERROR("ItemAssetLoads: template '" << address << "' does not load: " << error);
    }
}

ItemAssetLoads::Status ItemAssetLoads::Wait(const std::string& address) {
    auto it = loads_.find(address);
    if (it == loads_.end()) return Status::None;
    Finish(it->first, it->second);
    return it->second.status;
}

void ItemAssetLoads::CompleteAll() {
    for (auto& [address, load] : loads_) Finish(address, load);
}

bool ItemAssetLoads::LoadTemplate(const std::string& address, engine::TemplateRef& out) {
    out = {};
    StartTemplate(address);
    if (Wait(address) != Status::Succeeded) return false;
    // Empty when the address was loaded as a texture: not a template, so not a success.
    out = LoadedTemplate(address);
    return !out.Empty();
}

std::shared_ptr<engine::Texture2D> ItemAssetLoads::LoadTexture(const std::string& address) {
    StartTexture(address);
    return Wait(address) == Status::Succeeded ? LoadedTexture(address) : nullptr;
}

engine::TemplateRef ItemAssetLoads::LoadedTemplate(const std::string& address) const {
    auto it = loads_.find(address);
    if (it == loads_.end() || it->second.texture || it->second.status != Status::Succeeded) return {};
    return engine::TemplateRef{address};
}

// An address first started as a template can succeed and still give null here, since its record
// holds no texture.
std::shared_ptr<engine::Texture2D> ItemAssetLoads::LoadedTexture(const std::string& address) const {
    auto it = loads_.find(address);
    if (it == loads_.end() || it->second.status != Status::Succeeded) return nullptr;
    return it->second.tex;
}
