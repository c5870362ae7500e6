#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class b2Fixture;
class b2Body;
class b2Shape;

namespace engine {

class Rigidbody2D;
namespace detail {
class World2D;
}

// Base of the 2D shapes. A collider joins the nearest active Rigidbody2D on its object or a
// parent; without one it is static. Triggers report entries instead of colliding.
class Collider2D : public Component {
    GT_TYPE(Collider2D, Component)
public:
    bool isTrigger = false;
    glm::vec2 offset{0};

    Rigidbody2D* AttachedRigidbody() const { return attached_.Get(); }
    uint64_t Id() const { return id_; }

    // A Box2D shape in body space (scale and the offset from the body baked in); caller owns it.
    virtual b2Shape* CreateShape(const glm::vec2& scale, const glm::vec2& center, float angle) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World2D;
    friend class Physics2D;
    uint64_t id_ = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // when static
    int worldId_ = 0;
    Ref<Rigidbody2D> attached_;
};

}  // namespace engine
