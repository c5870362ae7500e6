#pragma once
#include "engine/core/Component.h"

namespace engine {

// Solves the RigConstraints on its object and below, in hierarchy order, after LateUpdate
// while it is enabled (switch it on with SetEnabled).
class RigBuilder : public Component {
    GT_TYPE(RigBuilder, Component)
public:
    void Evaluate();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
