#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/world/rewards/OpenCloseInteractive.h"

// A hinged door the player swings open or shut with the interact action.
class DoorInteractive : public OpenCloseInteractive {
    GT_TYPE(DoorInteractive, OpenCloseInteractive)
public:
    engine::Ref<engine::Transform> DoorTransform;
    // Euler degrees of the open pose; shut is the identity rotation.
    glm::vec3 openAngle{0, 90, 0};

protected:
    void MoveToward(float progress) override;
};
