#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class TrafficVehicleCustomizeColorData;

// Paints a traffic car in its default or a random colour when it is created; the seat repaints
// the drivable copy in the colour of the traffic car it replaces.
class TrafficVehicleCustomizeDefault : public engine::Component {
    GT_TYPE(TrafficVehicleCustomizeDefault, engine::Component)
public:
    engine::Color mainColor = engine::Color::White();
    // Address of the texture painted with the colour; "" keeps the renderers' own.
    std::string mainTexture;
    bool loadDefault = true;
    bool loadRandomColor = false;
    std::shared_ptr<TrafficVehicleCustomizeColorData> colorData;

    const engine::Color& TargetColor() const { return targetColor_; }
    void ApplyCurentCustomize();
    void ChangeColor(const engine::Color& color);
    // The loaded mainTexture, or null.
    std::shared_ptr<engine::Texture2D> MainTexture() const;

protected:
    void Awake() override;

private:
    engine::Color targetColor_ = engine::Color::White();
};
