#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

// A data asset (`...Data`, `...Library`, `...Config`): loaded from content by address and shared.
class Asset : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    const std::string& Address() const { return address_; }
    void SetAddress(std::string a) { address_ = std::move(a); }
    // Called once after the fields were read, before anyone sees the asset.
    virtual void OnLoaded() {}
    // A rule the fields alone cannot state (a clip address that must resolve): an error as
    // "json.path: message" fails the load; empty passes. Runs before OnLoaded.
    virtual std::string CheckLoaded() const { return {}; }

private:
    std::string address_;
};

}  // namespace engine
