#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class RigBuilder;
}  // namespace engine

// Per-character holder of the high-detail graphic and its rig; it has no behaviour of its own.
class CharacterRenderer : public engine::Component {
    GT_TYPE(CharacterRenderer, engine::Component)
public:
    engine::Ref<engine::GameObject> highProfile;
    engine::Ref<engine::Animator> animator;
    // The pedestrian distance band last seen.
    int lastLod = 0;
    engine::Ref<engine::RigBuilder> builder;

protected:
    void Start() override;
};
