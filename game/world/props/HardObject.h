#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/HardObjectHealth.h"

// A prop that cannot be shot to pieces: it breaks on a hard contact, in an explosion, or once it
// is knocked into motion.
class HardObject : public DestructibleObject {
    GT_TYPE(HardObject, DestructibleObject)
public:
    engine::Ref<HardObjectHealth> health;
    // Keep physics running when breaking; explosions then push the prop before it breaks.
    bool usePhysicOnParent = false;
    // Seconds between an explosion push and the break report.
    float physicEffectDuration = 3;
    // Height above the prop at which an explosion push is applied.
    float forceMultiplier = 100;
    float checkingInterval = 1;
    float currentCheckingTime = 0;
    // The motion check has started the break in this life.
    bool isDestroyStateEnabled = false;

    HardObjectHealth* Health() const { return health.Get(); }
    bool IsAlive() const override;
    void Initialize() override;
    void ApplyCollisionEffect(const glm::vec3& hitPosition);
    void ApplyExplosionEffect(float radius, float force, const glm::vec3& position);

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine ReportAfterPush();
};
