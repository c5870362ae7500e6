#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace engine {

// A named surface: friction and bounce. Two touching surfaces average their values.
struct PhysicsMaterial {
    GT_RECORD(PhysicsMaterial)
public:
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

// Two layers, by name, that do not collide.
struct LayerPair {
    GT_RECORD(LayerPair)
public:
    std::string a;
    std::string b;
};

// Project physics settings (content/data/PhysicsSettings.json).
class PhysicsSettings : public Asset {
    GT_TYPE(PhysicsSettings, Asset)
public:
    glm::vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    float defaultContactOffset = 0.01f;  // m: contacts closer than this count as touching
    std::vector<LayerPair> ignoredLayerPairs;
    std::vector<PhysicsMaterial> materials;

    static constexpr const char* kAddress = "data/PhysicsSettings.json";
};

}  // namespace engine
