#pragma once
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "game/vehicles/ItemAssetLoads.h"

namespace engine {
class GameObject;
}
class CustomizeVehicleTextureGenerator;

// Builds a complete customised vehicle (model, texture, wheels, colours) from catalogue references.
class ICustomizeVehicleBuilder {
public:
    struct VehicleInfo {
        std::string vehicleRef;  // the vehicle template
        std::string textureRef;  // the body texture
        std::string wheelRef;    // the wheel template
        engine::Color decalMainColor = engine::Color::White();
        std::optional<engine::Color> decalSecondaryColor;
        std::optional<engine::Color> decalTertiaryColor;
    };

    virtual ~ICustomizeVehicleBuilder() = default;
    // The scene's builder, or null.
    static ICustomizeVehicleBuilder* Instance();
    static void SetInstance(ICustomizeVehicleBuilder* builder);

    // True with the new object; false with none (and nothing left behind) when it failed.
    virtual bool BuildVehicle(const VehicleInfo& info, engine::GameObject*& vehicleObject,
                              std::optional<glm::vec3> position = {},
                              std::optional<glm::quat> rotation = {}) = 0;
};

class CustomizeVehicleBuilder : public engine::Component, public ICustomizeVehicleBuilder {
    GT_TYPE(CustomizeVehicleBuilder, engine::Component)
public:
    std::shared_ptr<CustomizeVehicleTextureGenerator> textureGenerator;

    bool BuildVehicle(const VehicleInfo& info, engine::GameObject*& vehicleObject,
                      std::optional<glm::vec3> position = {},
                      std::optional<glm::quat> rotation = {}) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ItemAssetLoads loads_;
};
