#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The survival side mission's tracker; so far only the defended target the attackers rush at.
class SurvivalTracker : public engine::Component {
    GT_TYPE(SurvivalTracker, engine::Component)
public:
    engine::Ref<engine::Transform> targetDefend;

    // The defended target's position; this object's own without one.
    glm::vec3 posTarget() const;
};
