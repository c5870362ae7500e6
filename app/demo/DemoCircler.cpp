/*
 * Adds to an angle every frame and places the object from it, starting at center plus radius along
 * +Z; changing the speed later causes no jump.
 */
#include "app/demo/DemoCircler.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace gridtown {

GT_DEFINE_TYPE(DemoCircler, "DemoCircler") {
    t.Field("center", &DemoCircler::center);
    t.Field("radius", &DemoCircler::radius);
    t.Field("degreesPerSecond", &DemoCircler::degreesPerSecond);
}

void DemoCircler::Update() {
    angle_ += glm::radians(degreesPerSecond) * engine::Time::DeltaTime();
    GetTransform().SetPosition(center + glm::vec3(std::sin(angle_), 0, std::cos(angle_)) * radius);
}

}  // namespace gridtown
