#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

// One ambient spot: the sound ids drawn from for each play, where it is, how loud and how far
// it carries.
class AmbientSoundKey : public engine::Asset {
    GT_TYPE(AmbientSoundKey, engine::Asset)
public:
    std::vector<std::string> keys;
    glm::vec3 position{0};
    float volume = 1;
    float maxDistance = 30;
};

// The spots the scene's ambient sound manager makes at start.
class AmbientSoundLibrary : public engine::Asset {
    GT_TYPE(AmbientSoundLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<AmbientSoundKey>> ambientSounds;
};
