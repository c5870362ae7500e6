#pragma once
#include "engine/core/Ref.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/SoftObjectHealth.h"

// A prop that also breaks under gunfire.
class SoftObject : public DestructibleObject {
    GT_TYPE(SoftObject, DestructibleObject)
public:
    engine::Ref<SoftObjectHealth> health;
    // The body on this object; apart from the base's rb, which the physics switch uses.
    engine::Ref<engine::Rigidbody> ownBody;

    SoftObjectHealth* Health() const { return health.Get(); }
    bool IsAlive() const override;
    void Initialize() override;
    // The one way a soft prop breaks.
    void ReceiveLethalDamage(const glm::vec3& hitPosition);

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
};
