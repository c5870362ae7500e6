#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/World.h"

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;
namespace detail {
class World2D;
}

// 2D physics over Box2D: a scene made at run time may own one 2D world, which nothing steps
// but Simulate. Colliders in a scene without one stay inert (one warning per run).
class Physics2D : public WorldSystem {
public:
    Physics2D();
    ~Physics2D() override;

    // The current World's 2D physics, added on first use; null without a World.
    static Physics2D* Get();
    static Physics2D* Install(World& world);

    // Gives the scene its own world (gravity (0, -9.81)); a second call keeps the first.
    static bool CreateWorld(Scene& scene);
    static bool HasWorld(const Scene* scene);
    // One step of dt: transforms written since the last step move their bodies, Box2D steps,
    // dynamic bodies write their pose back, then the enter callbacks run. False without a world.
    static bool Simulate(Scene* scene, float dt);
    static glm::vec2 GetGravity(const Scene* scene);
    static void SetGravity(Scene* scene, const glm::vec2& gravity);
    static int64_t StepCount(const Scene* scene);

    // Used by the components.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void RebuildBody(Rigidbody2D& body);
    detail::World2D* WorldOf(const Scene* scene);
    detail::World2D* WorldById(int id);

    void OnFrameEnd() override;

private:
    void Prune();
    std::map<int, std::unique_ptr<detail::World2D>> worlds_;  // by id, never reused
    int nextId_ = 1;
    bool warnedInert_ = false;
};

}  // namespace engine
