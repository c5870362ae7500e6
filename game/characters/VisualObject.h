#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// Base of every pooled effect.
class VisualObject : public engine::Component {
    GT_TYPE(VisualObject, engine::Component)
public:
    // Prepares a fresh instance.
    virtual void Initialize() = 0;
    virtual void Play(const glm::vec3& position, float size) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};
