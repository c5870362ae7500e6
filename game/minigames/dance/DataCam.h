#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

// One camera of the dancer's set: where it stands, what it follows and what it looks at.
struct DataCam {
    GT_RECORD(DataCam)
public:
    glm::vec3 Position{0};
    engine::Ref<engine::Transform> follower;
    engine::Ref<engine::Transform> lookAt;
};
