#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DestructibleObject;

// The break look of a prop: plays the break and reports once when it has finished.
class DestructibleGraphic : public engine::Component {
    GT_TYPE(DestructibleGraphic, engine::Component)
public:
    // Set in the editor; the base never reads it.
    engine::Ref<DestructibleObject> destructibleObject;

    // hitPosition is a world point for hits and explosions, the contact impulse for contact
    // breaks. onComplete runs once at the end of the visual.
    virtual void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) = 0;
    // Back to the whole look at once.
    virtual void ResetGraphic() = 0;
};
