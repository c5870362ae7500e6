/*
 * Keeps one Box2D world per scene that asked for it and routes the components to it. CreateWorld
 * makes the world and takes in colliders already enabled; after that, components register
 * themselves as they are enabled, and Simulate advances the world. The static scene calls go
 * through Get, which installs the system into the current World on first use, so they fall back to
 * false, zero or nothing when there is no World or no 2D world.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/World2D.h"

namespace engine {

Physics2D::Physics2D() = default;
Physics2D::~Physics2D() = default;

Physics2D* Physics2D::Get() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* p = w->GetSystem<Physics2D>()) return p;
    return Install(*w);
}

Physics2D* Physics2D::Install(World& world) {
    if (auto* p = world.GetSystem<Physics2D>()) return p;
    return world.AddSystem(std::make_unique<Physics2D>());
}

void Physics2D::Prune() {
    // Destroys the worlds whose scene is gone; the World2D destructor clears the pointers that
    // surviving components still hold.
    std::erase_if(worlds_, [](const auto& kv) { return !kv.second->scene; });
}

detail::World2D* Physics2D::WorldOf(const Scene* scene) {
    if (!scene) return nullptr;
    for (auto& [id, w] : worlds_)
        if (w->scene.Get() == scene) return w.get();
    return nullptr;
}

detail::World2D* Physics2D::WorldById(int id) {
    auto it = worlds_.find(id);
    return it == worlds_.end() ? nullptr : it->second.get();
}

bool Physics2D::CreateWorld(Scene& scene) {
    Physics2D* p = Get();
    if (!p) return false;
    p->Prune();
    if (p->WorldOf(&scene)) return true;
    const int id = p->nextId_++;
    p->worlds_[id] = std::make_unique<detail::World2D>(id, scene);
    // Colliders the scene already holds join it.
    scene.ForEachObject([&](GameObject& go) {
        // A zero worldId_ marks a collider that was enabled before this world existed, when
        // Register left it inert.
        for (Collider2D* c : go.GetComponents<Collider2D>())
            if (c->IsActiveAndEnabled() && c->worldId_ == 0) p->Register(*c);
    });
    return true;
}

bool Physics2D::HasWorld(const Scene* scene) {
    Physics2D* p = Get();
    return p && p->WorldOf(scene);
}

bool Physics2D::Simulate(Scene* scene, float dt) {
    Physics2D* p = Get();
    detail::World2D* w = p ? p->WorldOf(scene) : nullptr;
    // A zero or negative dt is refused before anything moves, so pending colliders and forces stay
    // queued.
    if (!w || dt <= 0) return false;
    w->Step(dt);
    return true;
}

glm::vec2 Physics2D::GetGravity(const Scene* scene) {
    Physics2D* p = Get();
    detail::World2D* w = p ? p->WorldOf(scene) : nullptr;
    if (!w) return glm::vec2(0);
    const b2Vec2 g = w->world.GetGravity();
    return glm::vec2(g.x, g.y);
}

void Physics2D::SetGravity(Scene* scene, const glm::vec2& gravity) {
    Physics2D* p = Get();
    if (detail::World2D* w = p ? p->WorldOf(scene) : nullptr)
        w->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

int64_t Physics2D::StepCount(const Scene* scene) {
    Physics2D* p = Get();
    detail::World2D* w = p ? p->WorldOf(scene) : nullptr;
    return w ? w->steps : 0;
}

void Physics2D::Register(Collider2D& collider) {
    // Ids start at 1, so 0 means unassigned; one is given even without a world and is kept across
    // re-enabling.
    static uint64_t nextCollider = 1;
    if (collider.id_ == 0) collider.id_ = nextCollider++;
    detail::World2D* w = WorldOf(collider.GetGameObject().GetScene());
    if (!w) {
        if (!warnedInert_) {
            warnedInert_ = true;
            GT_LOG_WARNING("physics2d: '"
                           << collider.GetGameObject().GetName()
                           << "' is in a scene without a 2D world; its 2D colliders stay inert");
        }
        return;
    }
    w->Add(collider);
}

void Physics2D::Unregister(Collider2D& collider) {
    // Looked up by stored id rather than by scene, so it still works if the object has changed
    // scene; ids are not reused, so a stale one finds nothing.
    if (detail::World2D* w = WorldById(collider.worldId_)) w->Remove(collider);
    collider.worldId_ = 0;
    collider.fixture_ = nullptr;
    collider.ownBody_ = nullptr;
}

void Physics2D::RebuildBody(Rigidbody2D& body) {
    detail::World2D* w = WorldOf(body.GetGameObject().GetScene());
    if (!w) return;
    // Colliders that joined another body (or none) before this one woke up move over.
    for (Collider2D* c : body.GetGameObject().GetComponentsInChildren<Collider2D>())
        if (c->worldId_ == w->id && c->AttachedRigidbody() != &body) {
            // Add only queues the collider; the next Step attaches it, choosing its body afresh.
            w->Remove(*c);
            w->Add(*c);
        }
}

void Physics2D::OnFrameEnd() {
    Prune();
}

}  // namespace engine
