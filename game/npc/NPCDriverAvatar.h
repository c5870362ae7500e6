#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LegacyAnimation;
}

// A seated driver graphic: plays its animation's default clip.
class NPCDriverAvatar : public engine::Component {
    GT_TYPE(NPCDriverAvatar, engine::Component)
public:
    engine::Ref<engine::LegacyAnimation> _animation;

protected:
    void Start() override;
};
