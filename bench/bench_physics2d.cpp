// The 2D step of the plane shooter's worst field: 300 trigger bodies flying through each other,
// through the engine's per-scene world and through Box2D alone.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

// Fills the 20 x 15 grid exactly. The three benchmarks share this count, the step and Place, so
// they start from the same positions and velocities.
constexpr int kBodies = 300;
constexpr float kStep = 1.0f / 60;

// A 20 x 15 grid, each body drifting towards the middle so pairs keep entering.
void Place(int i, float& x, float& y, float& vx, float& vy) {
    // Velocity is half the distance to (8, 6) per second: body 0 starts at (0, 0) with (4, 3),
    // body 299 at (15.2, 11.2) with (-3.6, -2.6). Flying freely, they all reach the middle after 2
    // seconds, 120 steps.
    x = static_cast<float>(i % 20) * 0.8f;
    y = static_cast<float>(i / 20) * 0.8f;
    vx = (8 - x) * 0.5f;
    vy = (6 - y) * 0.5f;
}

void BM_Engine2DTriggers(benchmark::State& state) {
    engine::World world;
    engine::Scene* scene = world.Scenes().CreateScene("minigame_scene");
    // The scene gets its own 2D world first, before gravity is set on it and bodies are added.
    engine::Physics2D::CreateWorld(*scene);
    engine::Physics2D::SetGravity(scene, {0, 0});
    for (int i = 0; i < kBodies; ++i) {
        float x, y, vx, vy;
        Place(i, x, y, vx, vy);
        engine::GameObject* go = scene->CreateObject("body");
        go->GetTransform().SetPosition(glm::vec3(x, y, 0));
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->SetVelocity({vx, vy});
        // As triggers the bodies pass through each other, so their straight paths are kept.
        go->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
    }
    engine::Physics2D::Simulate(scene, kStep);  // builds the bodies
    for (auto _ : state) engine::Physics2D::Simulate(scene, kStep);
}
BENCHMARK(BM_Engine2DTriggers);

void BM_RawBox2DTriggers(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    // Gives Box2D a callback to make for each pair that starts touching, so the raw side also pays
    // for reporting.
    struct Listener : b2ContactListener {
        int begun = 0;
        void BeginContact(b2Contact*) override { ++begun; }
    } listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        float x, y, vx, vy;
        Place(i, x, y, vx, vy);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.gravityScale = 0;
        def.linearVelocity.Set(vx, vy);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        // Neighbours are 0.8 apart and the circles 1 wide, so those side by side overlap from the
        // start, while diagonal ones, about 1.13 apart, do not.
        circle.m_radius = 0.5f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        // Sensors report contacts but are never pushed apart.
        fd.isSensor = true;
        // CreateFixture copies the shape, so the local circle may go out of scope.
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    // Matches the untimed first Simulate of the engine version: the burst of initial contacts is
    // not measured.
    world.Step(kStep, 8, 3);
    for (auto _ : state) {
        world.Step(kStep, 8, 3);
        // What the engine does besides the step: read each pose back.
        float sum = 0;
        for (b2Body* b : bodies) sum += b->GetPosition().x;
        // Without a use of the sum the compiler could drop the reads.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawBox2DTriggers);

// The same field moved by writing transforms (kinematic), which Box2D alone never pairs.
void BM_Engine2DKinematicTriggers(benchmark::State& state) {
    engine::World world;
    engine::Scene* scene = world.Scenes().CreateScene("minigame_scene");
    engine::Physics2D::CreateWorld(*scene);
    std::vector<engine::Transform*> movers;
    std::vector<glm::vec3> velocity;
    for (int i = 0; i < kBodies; ++i) {
        float x, y, vx, vy;
        Place(i, x, y, vx, vy);
        engine::GameObject* go = scene->CreateObject("body");
        go->GetTransform().SetPosition(glm::vec3(x, y, 0));
        go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        go->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
        movers.push_back(&go->GetTransform());
        // Stored as the move per step, not per second: body 0 shifts by about (0.067, 0.05) each
        // time. Gravity is left alone here because kinematic bodies ignore it.
        velocity.emplace_back(vx * kStep, vy * kStep, 0);
    }
    engine::Physics2D::Simulate(scene, kStep);
    for (auto _ : state) {
        // All transforms are written before the single Simulate, so each step sees the whole field
        // moved. The writes are part of the measured time.
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition(movers[i]->GetPosition() + velocity[i]);
        engine::Physics2D::Simulate(scene, kStep);
    }
}
BENCHMARK(BM_Engine2DKinematicTriggers);

}  // namespace

BENCHMARK_MAIN();
