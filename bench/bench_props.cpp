// The prop spawner and resting props. BM_SpawnerStep: 2,048 places along a 1 km street, the camera
// driving down it at 15 m/s; one physics step's spawner work (the culling group's banding plus
// the two halves of the step) after a warm-up pass that fills the pools, with the heap
// allocations per step counted. BM_PropsAtRest / BM_RawBulletPropsAtRest: 3,000 placed props at
// rest with their components and contact listeners, one engine frame against the same boxes
// asleep on raw Bullet.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/world/props/DestructibleObject.h"
#include "game/world/props/DestructibleObjectSpawner.h"

namespace {
// Atomic because operator new can be called from any thread. Relaxed order is enough, since the
// value is only a tally and guards no other data. It is never reset, so readers take the
// difference of two loads.
std::atomic<long> g_allocations{0};
}

// Replaces the program-wide operator new, so allocations made inside the engine and the standard
// containers are counted too. A request for 0 bytes is raised to 1, because malloc(0) may return
// null and that would be mistaken for running out of memory.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Has to match the malloc above, so the two must be changed together.
void operator delete(void* p) noexcept { std::free(p); }
// The form the compiler may call when it knows the object's size. The size is not needed by free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// One step in seconds. At kSpeed the camera moves 15 * 0.02 = 0.3 m in each.
constexpr float kDt = 0.02f;
constexpr float kSpeed = 15;
constexpr int kPlaces = 2048;
constexpr int kResting = 3000;

using Config = DestructibleObjectSpawnerConfig;

// Alternating kerbs, a place every metre of street on either side.
std::shared_ptr<Config> Street() {
    auto c = std::make_shared<Config>();
    const char* templates[] = {"templates/props/Hydrant.json", "templates/props/Bin.json",
                               "templates/props/SignPost.json", "templates/props/Cone.json"};
    for (int k = 0; k < 4; ++k) {
        Config::Profile p;
        // The id equals the profile's index, and the group made below refers to it by that same
        // number.
        p.id = k;
        p.template_ = engine::TemplateRef{templates[k]};
        p.cullingRadius = 1;
        p.respawnTime = 20;
        c->profiles.push_back(p);
        Config::ScenePropByProfile g;
        g.profileId = k;
        c->scenePropByProfiles.push_back(g);
    }
    for (int i = 0; i < kPlaces; ++i) {
        Config::SceneProp s;
        // Places are 0.5 m apart along z and switch sides each time, which leaves 1 m between
        // neighbours on one kerb. For example, i = 0 and i = 2 are both at x -8, at z 0 and z 1.
        s.position = glm::vec3(i % 2 ? 8.0f : -8.0f, 0.15f, i * 0.5f);
        // Since i % 4 also fixes whether i is even, each template keeps to one side: hydrants and
        // sign posts at x -8, bins and cones at x 8.
        c->scenePropByProfiles[static_cast<size_t>(i % 4)].sceneProps.push_back(s);
    }
    return c;
}

void Ground(engine::World& world) {
    engine::GameObject* ground = world.CreateObject("ground");
    // With a length of 1200 centred on 500, the ground reaches from z -100 to z 1100, past both
    // ends of the 1024 m street. Its top is at y 0.
    ground->GetTransform().SetPosition({0, -0.5f, 500});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 1200});
}

void BM_SpawnerStep(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    engine::InstallContent(world);
    engine::PhysicsWorld::Install(world);
    Ground(world);
    engine::GameObject* camObject = world.CreateObject("camera");
    camObject->GetTransform().SetPosition({0, 2, -100});
    auto* camera = camObject->AddComponent<engine::Camera>();
    engine::GameObject* root = world.CreateObject("props");
    engine::GameObject* go = world.CreateObject("spawner");
    // Kept inactive until the camera, root and config are assigned, so the spawner does not become
    // active with those fields unset.
    go->SetActive(false);
    auto* spawner = go->AddComponent<DestructibleObjectSpawner>();
    spawner->defaultCamera = camera;
    spawner->rootSpawner = &root->GetTransform();
    spawner->config = Street();
    go->SetActive(true);
    world.StepFrames(1);
    const float length = kPlaces * 0.5f;
    // The camera must move first, as Compute bands the places for its new position and the two
    // spawner calls then act on that outcome. The position is passed by reference so that the
    // warm-up and the measured loop each keep their own.
    auto step = [&](float& z) {
        z += kSpeed * kDt;
        // The street is 1024 long, so the camera jumps back to -100 once it is past 1124, and the
        // measured loop can run for any number of laps.
        if (z > length + 100) z = -100;
        camObject->GetTransform().SetPosition({0, 2, z});
        spawner->cullingGroup->Compute();
        spawner->CalculateLastResults();
        spawner->HandleLODChanges();
    };
    // Warm-up: a whole pass down the street fills the pools.
    for (float z = -100; z < length + 50;) {
        step(z);
        // Whole engine frames run only during the warm-up. The measured loop calls step alone, so
        // physics and the other systems stay out of its time.
        world.StepFrames(1);
    }
    float z = -100;
    long allocations = 0, steps = 0;
    for (auto _ : state) {
        // Both loads sit tight around step, so allocations made elsewhere in the loop are not
        // counted.
        const long before = g_allocations.load(std::memory_order_relaxed);
        step(z);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / steps : 0;
    state.counters["count"] = spawner->count;
}
BENCHMARK(BM_SpawnerStep)->Unit(benchmark::kMicrosecond);

void BM_PropsAtRest(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    engine::InstallContent(world);
    engine::PhysicsWorld::Install(world);
    Ground(world);
    for (int i = 0; i < kResting; ++i) {
        // Lays the props out 60 to a row, 2 m apart, which makes 50 rows. For example, i = 125
        // lands at x -50, z 4. The quaternion is given w first, so it is the identity.
        engine::GameObject* prop = engine::Instantiate(engine::TemplateRef{"templates/props/Hydrant.json"},
                                                       glm::vec3((i % 60) * 2.0f - 60, 0, (i / 60) * 2.0f),
                                                       glm::quat(1, 0, 0, 0));
        if (auto* p = prop ? prop->GetComponent<DestructibleObject>() : nullptr) p->Initialize();
    }
    // Gives the props 3 s to settle, so that the timed frames do not include their landing.
    world.StepSeconds(3);
    for (auto _ : state) world.StepFrames(1);
}
BENCHMARK(BM_PropsAtRest)->Unit(benchmark::kMicrosecond);

void BM_RawBulletPropsAtRest(benchmark::State& state) {
    // The world keeps pointers to these four objects. Declaring them first means they are
    // destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Limits the bounding box update to active bodies. With the default of true, sleeping boxes
    // would be updated on every step as well.
    world.setForceUpdateAllAabbs(false);
    // Bullet takes half extents, so this is the same 200 by 1 by 1200 ground as the engine scene
    // has.
    btBoxShape groundShape(btVector3(100, 0.5f, 600));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 500)));
    world.addCollisionObject(&ground);
    btBoxShape box(btVector3(0.2f, 0.4f, 0.2f));
    btVector3 inertia;
    // Computed once, because all the bodies share this shape and the mass of 80.
    box.calculateLocalInertia(80, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kResting; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(80, nullptr, &box, inertia);
        // No motion state is given, so the start position comes from here. The height of 0.4 is
        // the box's half height, which puts it in contact with the ground from the start.
        info.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3((i % 60) * 2.0f - 60, 0.4f, (i / 60) * 2.0f));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // 150 steps of 0.02 s match the 3 s of the engine scene. With 0 as the substep limit, Bullet
    // takes exactly one step of kDt per call and does not gather up time.
    for (int i = 0; i < 150; ++i) world.stepSimulation(kDt, 0);
    for (auto _ : state) world.stepSimulation(kDt, 0);
    // The bodies and the ground were declared after the world and so are destroyed before it. They
    // have to be taken out here, or the world's destructor would reach objects that are already
    // gone.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
}
BENCHMARK(BM_RawBulletPropsAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
