#pragma once
#include "engine/core/Component.h"

// Turns a world-space sign toward the main camera every frame.
class SpriteFollowCam : public engine::Component {
    GT_TYPE(SpriteFollowCam, engine::Component)

protected:
    void Update() override;
};
