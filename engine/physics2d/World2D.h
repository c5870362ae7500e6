/*
 * Declares a per-scene physics world that is also a Box2D contact listener. Components enter and
 * leave through public calls, Step advances the simulation, and the private containers tie 64-bit
 * keys to colliders, body records and contact records.
 */
#pragma once
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::detail {

// One scene's Box2D world and the bookkeeping between its bodies and the components.
class World2D : public b2ContactListener {
public:
    World2D(int id, Scene& scene);
    ~World2D() override;

    int id;
    Ref<Scene> scene;
    b2World world{b2Vec2(0, -9.81f)};
    int64_t steps = 0;

    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void RemoveBody(Rigidbody2D& rb);
    void Step(float dt);

    // Box2D calls this from inside b2World::Step while the world is locked, so no body or fixture
    // may be created or destroyed here.
    void BeginContact(b2Contact* contact) override;

private:
    struct Body {
        // Owned by the b2World, which frees its bodies when it is destroyed.
        b2Body* body = nullptr;
        Ref<Rigidbody2D> rb;     // null for a static collider's own body
        Ref<GameObject> object;  // whose transform drives the body
        uint64_t version = 0;
    };
    struct Enter {
        uint64_t a = 0, b = 0;
        bool sensor = false;
        b2Vec2 normal{0, 0};  // from a toward b
        std::vector<b2Vec2> points;
    };

    void Flush();
    void Attach(Collider2D& c);
    b2Body* EnsureBody(Rigidbody2D& rb);
    b2Body* NewBody(GameObject& go, b2BodyType type);
    void Detach(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    void Sync();
    void WriteBack();
    void ManualPairs();
    void Deliver();

    std::vector<Ref<Collider2D>> pending_;
    std::unordered_map<uint64_t, Ref<Collider2D>> colliders_;
    std::vector<Body> bodies_;
    std::vector<Enter> enters_;
    // The pair is ordered: (1, 2) and (2, 1) are different entries, so lookups must use the order
    // used on insertion.
    std::set<std::pair<uint64_t, uint64_t>> manualTouching_;
};

}  // namespace engine::detail
