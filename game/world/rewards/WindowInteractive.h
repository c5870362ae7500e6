#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/world/rewards/OpenCloseInteractive.h"

// A window whose panels slide open or shut with the interact action, all in the same frames.
class WindowInteractive : public OpenCloseInteractive {
    GT_TYPE(WindowInteractive, OpenCloseInteractive)
public:
    // One panel: its local positions when open and when shut.
    struct DoorGraphic {
        GT_RECORD(DoorGraphic)
    public:
        engine::Ref<engine::Transform> DoorTransform;
        glm::vec3 OpenAngle{0};
        glm::vec3 CloseAngle{0};
    };

    std::vector<DoorGraphic> doors;

protected:
    void MoveToward(float progress) override;
};
