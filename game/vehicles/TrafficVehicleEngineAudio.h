#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class EngineSoundSynth;
class Rigidbody;
class Transform;
}  // namespace engine

// Drives a traffic car's engine-sound synthesiser from its forward velocity each physics step.
// The synthesiser only runs while the car is near the camera (band 0): further out it would be
// rendered sample by sample for nobody to hear.
class TrafficVehicleEngineAudio : public engine::Component {
    GT_TYPE(TrafficVehicleEngineAudio, engine::Component)
public:
    engine::Ref<engine::EngineSoundSynth> synth;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> tf;
    float minRPM = 600;
    float maxRPM = 7000;
    // (velocity ratio, 0..1) keys, linear between them and held beyond the ends; empty: identity.
    std::vector<glm::vec2> rpmCurve;
    float maxSpeed = 80;
    float debugVelZ = 0, debugMaxSpeed = 0, debugRPM = 0;

    float EvaluateCurve(float ratio) const;
    // One step with the given forward velocity (m/s, signed).
    void Feed(float forwardVelocity);

    void OnLODChanged(int band);

protected:
    void Start() override;
    void FixedUpdate() override;
};
