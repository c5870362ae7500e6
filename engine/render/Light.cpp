/*
 * Keeps one shared list of enabled lights, which ActiveLights exposes by reference; the enable,
 * disable and destroy hooks maintain it.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

namespace engine {

GT_DEFINE_TYPE(Light, "Light") {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("shadowStrength", &Light::shadowStrength);
}

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

const std::vector<Light*>& Light::ActiveLights() {
    return List();
}

void Light::OnEnable() {
    // The search keeps a light from being listed twice.
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void Light::OnDisable() {
    std::erase(List(), this);
}

void Light::OnDestroy() {
    // Erasing again does nothing if OnDisable already removed it.
    std::erase(List(), this);
    // Stops the settings from referring to a destroyed light.
    if (RenderSettings::Get().sun == this) RenderSettings::Get().sun = nullptr;
}

}  // namespace engine
