#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Renderer;
}

// A seated driver graphic driven by an animator: tells it whether it sits on a bike.
class DrivingAvatarBake : public engine::Component {
    GT_TYPE(DrivingAvatarBake, engine::Component)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Renderer> skinnedMeshRenderer;
    bool IsBike = false;

    void Init();
    void BakeMesh() {}

protected:
    void Update() override;
};
