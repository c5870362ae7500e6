#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class World;

// Scenes from content/scenes/<Name>.json.
class ContentSceneSource : public SceneSource {
public:
    static std::string Address(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

    bool Has(const std::string& name) const override;
    std::shared_ptr<void> Prepare(const std::string& name, std::string& error) override;
    bool Build(const std::shared_ptr<void>& prepared, Scene& into, std::string& error) override;
};

// The project's layer names, from data/Layers.json:
//   {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...up to 32],
//    "collisionMatrix": ...}   (the matrix is the physics module's to read)
// Layers past the list are unnamed. A missing file keeps the defaults.
inline constexpr const char* kLayerSettingsAddress = "data/Layers.json";
bool ApplyLayerSettings(std::string& error);

// What the app and tests call once per world: scenes come from content, layers are named.
// False (logged) when the layer file is broken; the scene source is installed either way.
bool InstallContent(World& world);

}  // namespace engine
