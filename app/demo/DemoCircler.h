#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace gridtown {

// Moves its object round a horizontal circle, so something in the demo has a moving target.
class DemoCircler : public engine::Component {
    GT_TYPE(DemoCircler, engine::Component)
public:
    glm::vec3 center{0, 1.5f, 0};
    float radius = 4;
    float degreesPerSecond = 40;

protected:
    void Update() override;

private:
    float angle_ = 0;
};

}  // namespace gridtown
