#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Sends camera shakes out from its position. Listeners within the falloff radius feel them, less
// the farther they are.
class ImpulseSource : public Component {
    GT_TYPE(ImpulseSource, Component)
public:
    float amplitude = 0.3f;          // metres at full strength
    float rotationAmplitude = 1.0f;  // degrees at full strength
    float frequency = 12;            // Hz
    float duration = 0.5f;           // seconds
    float falloffRadius = 50;        // strength reaches zero here; <= 0 reaches everywhere
    uint32_t channel = 1;            // listeners hear the channels in their mask

    void GenerateImpulse() { GenerateImpulseAt(GetTransform().GetPosition(), 1.0f); }
    // force scales both amplitudes.
    void GenerateImpulse(float force) { GenerateImpulseAt(GetTransform().GetPosition(), force); }
    void GenerateImpulseAt(const glm::vec3& position, float force);
};

}  // namespace engine
