#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
class PhysicsWorldImpl;
}  // namespace detail

// Base of the collision shapes. A collider belongs to the nearest active Rigidbody on its
// object or a parent (the body's colliders form one compound); without one it is static.
// Triggers report overlaps instead of colliding. The layer is its object's layer.
class Collider : public Component {
    GT_TYPE(Collider, Component)
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // A named material of the project settings; empty for the default.
    const std::string& GetMaterial() const { return material_; }
    void SetMaterial(std::string name);
    // Offset of the shape in the object's local space.
    glm::vec3 GetCenter() const { return center_; }
    void SetCenter(const glm::vec3& c);

    Rigidbody* AttachedRigidbody() const;
    // World-space bounds of the shape.
    Bounds GetBounds() const;
    glm::vec3 ClosestPointOnBounds(const glm::vec3& point) const;
    // The point of the shape nearest to point (the point itself when inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const;

    // Rebuilds the Bullet side after a change of size or scale.
    void MarkShapeDirty();

    // Used by the physics world: a new shape with the object's world scale baked in.
    virtual btCollisionShape* CreateShape(const glm::vec3& scale) = 0;
    // Local box enclosing the shape (before the object's transform).
    virtual void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const = 0;
    virtual bool IsMesh() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger_ = false;
    std::string material_;
    glm::vec3 center_{0};
    std::unique_ptr<detail::PhysicsBody> own_;  // when static, a trigger or a motor

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsWorldImpl;
    Ref<Rigidbody> attached_;
    bool registered_ = false;
    bool dirty_ = false;
};

}  // namespace engine
