#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Spins its transforms about their own axes (degrees per second), for cutscene props.
class RotateEffectController : public engine::Component {
    GT_TYPE(RotateEffectController, engine::Component)
public:
    glm::vec3 directionRotate{0};
    std::vector<engine::Ref<engine::Transform>> objs;

protected:
    void Update() override;
};
