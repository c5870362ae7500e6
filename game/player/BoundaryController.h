#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Character;

// Kills the local character at once when it is outside the playable box, checked every interval.
class BoundaryController : public engine::Component {
    GT_TYPE(BoundaryController, engine::Component)
public:
    float interval = 1;
    // Not used.
    glm::vec3 origin{0};
    // World space; content {"center": [x, y, z], "extents": [x, y, z]}.
    engine::Bounds bounds;
    float currentInterval = 0;
    engine::Ref<Character> localChar;

protected:
    void Update() override;
};
