#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class MapMarkingConfiguration;
class MapMarkingMinimap;

// The MinimapDemo boot scene's helper: once the gameplay scene is up it puts the canvas minimap
// beside the HUD's camera minimap, following the main camera, and plays a scripted walk.
class MinimapDemo : public engine::Component {
    GT_TYPE(MinimapDemo, engine::Component)
public:
    std::string scene = "City";
    engine::TemplateRef minimapTemplate;
    std::shared_ptr<MapMarkingConfiguration> configuration;
    std::string walkScript;  // under content/; empty: no walk

    // The canvas minimap placed in the current gameplay scene, or null.
    MapMarkingMinimap* Placed() const;

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> placed_;
    bool failed_ = false;
};
