#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/props/DestructibleGraphic.h"
#include "game/world/props/IDestructibleObject.h"

// Base of every breakable street prop: its identity towards the spawner, its physics switches,
// its contact rule and the break report.
class DestructibleObject : public engine::Component, public IDestructibleObject, public engine::ICollisionListener {
    GT_TYPE(DestructibleObject, engine::Component)
public:
    // Layers whose contacts may break the prop.
    uint32_t collisionMask = 0;
    // Contact force (N) that must be exceeded to break the prop.
    float forceToActivate = 10000;
    engine::Ref<DestructibleGraphic> destructibleGraphic;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Rigidbody> rb;

    // IDestructibleObject
    int Id() const override { return id_; }
    void SetId(int id) override { id_ = id; }
    void ResetStatus(const glm::vec3& position, const glm::quat& rotation) override;
    const std::function<void()>& OnObjectUnlinked() const override { return onObjectUnlinked_; }
    void SetOnObjectUnlinked(std::function<void()> callback) override { onObjectUnlinked_ = std::move(callback); }
    const std::function<void()>& OnObjectDestroyed() const override { return onObjectDestroyed_; }
    void SetOnObjectDestroyed(std::function<void()> callback) override { onObjectDestroyed_ = std::move(callback); }
    void SetActive(bool active) override;

    // Health above zero.
    virtual bool IsAlive() const = 0;
    // Whole again in place: health full, physics on, visual reset.
    virtual void Initialize() = 0;
    // Colliders on or off; the body kinematic exactly while off, and at rest either way.
    virtual void EnablePhysicComponents(bool isEnabled);
    // Raises OnObjectDestroyed when set.
    virtual void DestroyObject();
    // Raises OnObjectUnlinked when set.
    void UnlinkAndRemove();

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    // The shared contact test: the other side's layer is in the mask and the force exceeds the
    // threshold.
    bool PassesContactRule(const engine::Collision& collision) const;
    // Starts the visual with DestroyObject as its completion; false without a visual.
    bool StartVisual(const glm::vec3& hitPosition);

private:
    int id_ = 0;
    std::function<void()> onObjectUnlinked_;
    std::function<void()> onObjectDestroyed_;
};
