#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/vehicles/ItemAssetLoads.h"

class CustomizeVehicleTextureGenerator;
class ItemData;
class ResourceLibaryData;

// The scene's lookup of every catalogue item by id, with loading of the items' assets. Owns the
// paint generator's lifetime in its scene: the generator's textures go when the scene ends.
class ItemHelpers : public engine::Component {
    GT_TYPE(ItemHelpers, engine::Component)
public:
    std::shared_ptr<ResourceLibaryData> resourceLibaryData;
    std::shared_ptr<CustomizeVehicleTextureGenerator> textureGenerator;
    std::map<std::string, std::shared_ptr<ItemData>> helperDict;

    // The scene's helpers; null before one exists and once it is destroyed.
    static ItemHelpers* Instance();
    CustomizeVehicleTextureGenerator* Generator() const { return textureGenerator.get(); }
    ItemAssetLoads& Loads() { return loads_; }

    // Null for an empty id or one the catalogue does not hold (logged).
    ItemData* GetData(const std::string& id) const;
    // The item's asset address; false when the catalogue holds no such item.
    bool GetIngameAssetRef(const std::string& id, std::string& assetRef) const;
    // The item's template, waiting for its load; false (none) when the item is missing or the
    // load failed.
    bool GetIngameObject(const std::string& id, engine::TemplateRef& instance);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ItemAssetLoads loads_;
};
