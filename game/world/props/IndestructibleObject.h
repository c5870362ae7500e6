#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/IndestructibleObjectHealth.h"

// A prop that damage never breaks (a traffic cone): shots and explosions push it, and only once
// it has been carried too far from its place does it break.
class IndestructibleObject : public DestructibleObject {
    GT_TYPE(IndestructibleObject, DestructibleObject)
public:
    // Height above the prop at which a hit push is applied.
    float force = 10;
    float destroyAtDistance = 10;
    float checkingInterval = 1;
    engine::Ref<IndestructibleObjectHealth> health;
    glm::vec3 startPosition{0};
    float currentCheckingTime = 0;

    IndestructibleObjectHealth* Health() const { return health.Get(); }
    bool IsAlive() const override;
    // Health full and the place taken as the start; colliders, body state and look stay.
    void Initialize() override;
    void OnHitEventHandler(int attackIndex, float dmg, glm::vec3 position);
    void ResetRigidbody();
    // True once the break visual has started in this life.
    bool IsBreaking() const { return breakStarted_; }

    // Contacts never break this kind.
    void OnCollisionEnter(const engine::Collision&) override {}

protected:
    void Awake() override;
    void Update() override;

private:
    bool breakStarted_ = false;
};
