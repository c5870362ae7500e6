/*
 * Declares a break visual driven by physics on a separate part, with one wait for the fall and one
 * for lying still.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/props/DestructibleGraphic.h"

// A part of the prop topples over, lies still a while, and the prop is done.
class FallingObject : public DestructibleGraphic {
    GT_TYPE(FallingObject, DestructibleGraphic)
public:
    engine::Ref<engine::GameObject> targetGraphic;
    // Optional base point of the push; the component's own position is used without it.
    engine::Ref<engine::Transform> forcePosition;
    float fallingDuration = 3;
    float idleDuration = 3;
    float maxPushForce = 600;
    float minPushForce = 200;
    // Looked up in Awake on targetGraphic, not on this object; stays empty if the part has no
    // body.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> col;

    void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) override;
    void ResetGraphic() override;

protected:
    void Awake() override;

private:
    engine::Routine Topple(std::function<void()> onComplete);
};
