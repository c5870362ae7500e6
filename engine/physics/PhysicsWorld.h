#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSettings;
struct PhysicsMaterial;
class Collider;
namespace detail {
class PhysicsWorldImpl;
}

// The 3D physics of a World: one Bullet dynamics world, stepped once per fixed step after the
// components' FixedUpdate. Each step: pending bodies are built, transforms written since the
// last step teleport their bodies, vehicles apply their wheels, Bullet advances one step of
// exactly dt, moved bodies write their transforms back, then collision and trigger callbacks
// are delivered. After LateUpdate, bodies asking for interpolation show a blended pose.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current World's physics, added on first use; null without a World. Call Install
    // when the World is built so it is never added while the World runs its systems.
    static PhysicsWorld* Get();
    static PhysicsWorld* Install(World& world);
    // The current World's physics if it has one; never creates it.
    static PhysicsWorld* Find();

    void OnFixedStep(float dt) override;
    void OnAfterLateUpdate() override;

    // False: the fixed step does not simulate and callers step by hand with Simulate.
    bool autoSimulation = true;
    void Simulate(float dt);
    int64_t StepCount() const;

    glm::vec3 GetGravity() const;
    void SetGravity(const glm::vec3& g);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    float DefaultContactOffset() const;

    // Project settings: gravity, the layer matrix, materials. The content file is read when the
    // world is created, when it exists; missing names are reported and skipped.
    void ApplySettings(const PhysicsSettings& settings);
    const PhysicsMaterial* FindMaterial(const std::string& name) const;
    void AddMaterial(const PhysicsMaterial& material);

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Layers that layer collides with.
    uint32_t LayerCollisionMask(int layer) const;
    // Between the two colliders' bodies.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Builds bodies that changed since the last step (queries and body calls do this first).
    void Flush();
    detail::PhysicsWorldImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace engine
