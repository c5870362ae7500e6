#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class CharacterMovementGraphic;
class ComponentGraphic;

// On a character's graphic, three levels below the physics body: each physics step it offsets
// the graphic against the body's motion, and between steps the offset eases back to the rest
// pose, so the graphic moves smoothly while the body moves in steps.
class TransformInterpolator : public engine::Component {
    GT_TYPE(TransformInterpolator, engine::Component)
public:
    // Past this offset the graphic snaps back to its rest pose.
    static constexpr float kMaxOffset = 20.0f;
    // Seconds at the rest pose after the movement presentation is switched off.
    static constexpr float kDisableHold = 1.0f;
    // Per second, exponential.
    static constexpr float kEaseBackRate = 10.0f;

    engine::Ref<engine::Transform> TargetInterpolator;
    std::vector<engine::Ref<ComponentGraphic>> components;
    engine::Ref<CharacterMovementGraphic> movementGraphic;
    float disableTime = 0;
    glm::vec3 cachePosition{0};
    glm::quat cacheRotation{1, 0, 0, 0};

    // The start routine has found the target.
    bool IsReady() const { return ready_; }

protected:
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine StartInterpolate();
    void OnMovementDisabled();
    void Rest();
    void SeedCache();

    bool ready_ = false;
    bool started_ = false;
};
