#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A story scene's enemy-wave controller; so far only the defended place the wave bots rush at.
class EnemyWavesController : public engine::Component {
    GT_TYPE(EnemyWavesController, engine::Component)
public:
    engine::Ref<engine::Transform> targetDefend;

    // The defended place's position; this object's own without one.
    glm::vec3 posTarget() const;
};
