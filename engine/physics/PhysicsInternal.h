#pragma once
// Bullet-side state shared by the physics sources; never included by public headers.
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class CharacterMotor;
}

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What every collision object we create points back to (its user pointer).
struct PhysicsBody {
    enum class Kind : uint8_t { Static, Trigger, Rigid, Motor };
    Kind kind = Kind::Static;
    GameObject* owner = nullptr;     // whose transform places the object
    Collider* collider = nullptr;    // Static, Trigger, Motor: the collider this object is
    Rigidbody* rigidbody = nullptr;  // Rigid; for a Trigger, the body it rides on (if any)
    // Rigid: the colliders, by compound child index (one entry when not compound).
    std::vector<Ref<Collider>> parts;
    bool compound = false;
    glm::vec3 comOffset{0};  // Rigid: centre of mass in the owner's local frame (unscaled)
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionObject> object;
    uint64_t version = 0;  // owner's transform version last synced
    int layer = 0;
    size_t slot = 0;  // index in the world's list
    // Listener cache: refreshed when the component counts change.
    size_t seenComponents = ~size_t(0);
    size_t seenColliderComponents = ~size_t(0);
    bool listens = false;
    glm::vec3 preVelocity{0};
    // Kinematic: the travel over the last MovePosition step; cleared by a teleport.
    glm::vec3 kinematicVelocity{0};
    bool hasKinematicVelocity = false;
    // Interpolation (dynamic bodies that ask for it).
    glm::vec3 prevPos{0}, curPos{0};
    glm::quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    uint64_t interpVersion = 0;

    btRigidBody* Body() const {
        return kind == Kind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool Moving() const { return kind == Kind::Rigid || kind == Kind::Motor || rigidbody; }
    bool IsTrigger() const { return kind == Kind::Trigger; }
    // The collider behind a compound child index (or the only one).
    Collider* Part(int index) const;
};

inline PhysicsBody* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// Field that reads and writes through a getter and a setter.
template <class C, class G, class S>
void Property(TypeBuilder<C>& t, std::string name, G get, S set) {
    using V = std::decay_t<std::invoke_result_t<G, const C&>>;
    t.Custom(
        std::move(name),
        [set](C& c, const Value& v, ReadContext& ctx) {
            V x{};
            if (!FieldCodec<V>::Read(v, x, ctx)) return false;
            (c.*set)(x);
            return true;
        },
        [get](const C& c, WriteContext& ctx) { return FieldCodec<V>::Write((c.*get)(), ctx); });
}

}  // namespace engine::detail
