#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// One spinning part: its object turns about its local axis at full spin.
struct Propellers {
    GT_RECORD(Propellers)
public:
    engine::Ref<engine::GameObject> propellerObject;
    glm::vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 0;  // degrees per second at full spin
};

// Spins a helicopter's rotors; the flight component says how fast.
class PartControllers : public engine::Component {
    GT_TYPE(PartControllers, engine::Component)
public:
    std::vector<Propellers> propellers;

    // Turns every propeller by rotationSpeed x multiplier x seconds; one without an object or
    // with a zero axis is skipped.
    void Spin(float multiplier, float seconds);
};
