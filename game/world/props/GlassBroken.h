/*
 * Declares a breakable pane: its settings are the models, the parent object and the push limits,
 * and its run-time state is the list of bodies with their resting poses.
 */
#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/props/DestructibleGraphic.h"

// A glass pane shatters into loose pieces that lie for a while and vanish.
class GlassBroken : public DestructibleGraphic {
    GT_TYPE(GlassBroken, DestructibleGraphic)
public:
    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<engine::GameObject> targetGraphic;
    engine::Ref<engine::GameObject> glassBroken;
    // Seconds the pieces stay visible before completion is reported.
    float idleDuration = 5;
    // Swapped with minPushForce in Awake if it is the smaller of the two.
    float maxPushForce = 600;
    float minPushForce = 200;
    float upwards = 3;
    std::vector<engine::Ref<engine::Rigidbody>> glassPiecesRb;
    std::vector<glm::vec3> cachedStartPiecePositions;
    std::vector<glm::quat> cachedStartPieceRotations;
    // Found on parentObject in Awake; when empty, the break and the reset skip it.
    engine::Ref<engine::Collider> parentCollider;
    // The push of the last shatter; run-time.
    float shatterForce = 0;
    float shatterRadius = 0;

    void InitializeDestroyAnimation(const glm::vec3& hitPosition, std::function<void()> onComplete) override;
    void ResetGraphic() override;

protected:
    void Awake() override;

private:
    engine::Routine Linger(std::function<void()> onComplete);
};
