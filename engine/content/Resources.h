#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

// An asynchronous load of a built-in template: done from the next frame on.
class ResourceRequest {
public:
    ResourceRequest(TemplateRef asset, int64_t startFrame) : asset_(std::move(asset)), startFrame_(startFrame) {}
    bool isDone() const;
    // Empty when the name was refused or names no template.
    const TemplateRef& asset() const { return asset_; }

private:
    TemplateRef asset_;
    int64_t startFrame_;
};

// Object templates the game loads by name at run time, from content/templates/resources/<name>.json.
class Resources {
public:
    static constexpr std::string_view kFolder = "templates/resources";
    static constexpr size_t kMaxNameLength = 64;
    // Letters, digits, blanks, '_' and '-', not starting or ending with a blank.
    static bool ValidName(std::string_view name);
    // Never null; a refused or unknown name is logged and ends with an empty asset.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);
};

}  // namespace engine
