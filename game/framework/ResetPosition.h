#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// Puts its object back where it started once it strays distanceToReset or further.
class ResetPosition : public engine::Component {
    GT_TYPE(ResetPosition, engine::Component)
public:
    float distanceToReset = 0;
    glm::vec3 startPosition{0};

protected:
    void Start() override;
    void Update() override;
};
