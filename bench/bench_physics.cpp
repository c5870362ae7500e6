// One physics step of a city-like scene: 100 raycast vehicles driving among 2,000 static boxes,
// and 1,000 resting props (asleep once settled). The same scene is also stepped on raw Bullet, so
// the ratio of the two is what the engine layer adds (transform sync, contact scan, filters).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Both benchmarks build from these counts and the position functions below. A change made here
// reaches both scenes, but sizes, masses and driving inputs are written out in each benchmark and
// must be kept equal by hand, or the ratio stops meaning anything.
constexpr int kStaticBoxes = 2000;
constexpr int kVehicles = 100;
constexpr int kProps = 1000;
constexpr float kDt = 0.02f;
// Run before timing starts so the props can come to rest and fall asleep; on the Bullet side it is
// 200 x 0.02 = 4 simulated seconds.
constexpr int kSettleSteps = 200;

// Static boxes on a 50 x 40 grid with 20 m streets; vehicles drive along the streets (x = 10 + 20 i),
// props sit in a field to the side.
glm::vec3 StaticBoxPos(int i) {
    // Box 57 is in column 7, row 1, at (140, 1, 30). A height of 1 puts the 2-high boxes exactly
    // on the ground, whose top is at 0.
    return {(i % 50) * 20.0f, 1.0f, (i / 50) * 20.0f + 10.0f};
}
glm::vec3 VehiclePos(int i) {
    // Four rows of 25, using every second street: car 30 is at (210, 0.3, 155), midway between the
    // box columns at 200 and 220.
    return {10.0f + (i % 25) * 20.0f * 2, 0.3f, (i / 25) * 150.0f + 5.0f};
}
glm::vec3 PropPos(int i) {
    // Rows of 40, from x = -200 to -122, clear of the static boxes that start at x = 0. The centre
    // is half a prop's height up, so props begin at rest on the ground instead of falling.
    return {-200.0f + (i % 40) * 2.0f, 0.25f, (i / 40) * 2.0f};
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::World world;
    engine::PhysicsWorld::Install(world);
    auto box = [&](glm::vec3 pos, glm::vec3 size, float mass) {
        engine::GameObject* go = world.CreateObject("box");
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        // Zero mass means a collider without a Rigidbody, which is how the ground and the street
        // boxes stay static.
        if (mass > 0) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    };
    box({0, -0.5f, 0}, {3000, 1, 3000}, 0);
    for (int i = 0; i < kStaticBoxes; ++i) box(StaticBoxPos(i), {2, 2, 2}, 0);
    for (int i = 0; i < kProps; ++i) box(PropPos(i), {0.5f, 0.5f, 0.5f}, 5);
    std::vector<engine::RaycastVehicle*> cars;
    for (int i = 0; i < kVehicles; ++i) {
        engine::GameObject* go = world.CreateObject("car");
        go->GetTransform().SetPosition(VehiclePos(i));
        auto* b = go->AddComponent<engine::BoxCollider>();
        b->SetSize({1.8f, 0.6f, 4.0f});
        b->SetCenter({0, 0.75f, 0});
        go->AddComponent<engine::Rigidbody>()->SetMass(1200);
        cars.push_back(go->AddComponent<engine::RaycastVehicle>());
        // Set once and left in force, so the cars are already driving while the scene settles.
        cars.back()->SetInput(0.05f, 0.5f, 0, 0);
    }
    world.StepFrames(kSettleSteps);
    for (auto _ : state) world.StepFrames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMicrosecond);

// The same scene and settings straight on Bullet.
void BM_RawBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the parts it points to, so it is destroyed before them. The shapes and
    // objects below are declared later still and die first, which is why the end of the function
    // takes them out of the world by hand.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds are then refreshed for active objects only, so sleeping props and static boxes cost
    // nothing there.
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto addStatic = [&](glm::vec3 pos, glm::vec3 size) {
        // Bullet takes half extents: a size of 2 becomes 1.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(pos.x, pos.y, pos.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // A plain collision object starts out active, and its bounds would be refreshed each step
        // despite the setting above.
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    };
    // The objects vector owns the body; the returned pointer is for further setup, as the chassis
    // needs.
    auto addBody = [&](btCollisionShape* shape, const btTransform& xf, float mass) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the starting pose must come through m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = xf;
        auto b = std::make_unique<btRigidBody>(info);
        // Stricter than Bullet's defaults, so a body has to be slower before it may sleep.
        b->setSleepingThresholds(0.2f, 0.2f);
        btRigidBody* raw = b.get();
        world.addRigidBody(raw);
        objects.push_back(std::move(b));
        return raw;
    };
    addStatic({0, -0.5f, 0}, {3000, 1, 3000});
    for (int i = 0; i < kStaticBoxes; ++i) addStatic(StaticBoxPos(i), {2, 2, 2});
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    btCollisionShape* prop = shapes.back().get();
    for (int i = 0; i < kProps; ++i) {
        const glm::vec3 p = PropPos(i);
        addBody(prop, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)), 5);
    }
    // Chassis: the box above a lowered centre of mass, as the engine builds it.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2.0f)));
    btCollisionShape* chassisBox = shapes.back().get();
    auto compound = std::make_unique<btCompoundShape>(true, 1);
    // Child at 0.5 plus the body raised by 0.25 equals the 0.75 collider centre of the engine's
    // car.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), chassisBox);
    // Taken before the move below, which leaves compound empty.
    btCollisionShape* chassisShape = compound.get();
    shapes.push_back(std::move(compound));
    engine::VehicleTuning t;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = t.suspensionStiffness;
    tuning.m_suspensionCompression = t.suspensionCompression;
    tuning.m_suspensionDamping = t.suspensionRelaxation;
    // Bullet wants this one in centimetres.
    tuning.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100;
    tuning.m_frictionSlip = t.frictionSlip;
    // Three times the car's weight, about 35,316 N, as the limit for each wheel.
    tuning.m_maxSuspensionForce = 1200 * 9.81f * 3;
    btDefaultVehicleRaycaster raycaster(&world);
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (int i = 0; i < kVehicles; ++i) {
        const glm::vec3 p = VehiclePos(i);
        btRigidBody* chassis = addBody(
            chassisShape, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.25f, p.z)), 1200);
        // A sleeping chassis would ignore the engine force.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
        v->setCoordinateSystem(0, 1, 2);
        for (const engine::VehicleWheel& w : t.wheels) {
            // Wheel heights drop by 0.25 to cancel the raised body origin.
            btWheelInfo& info =
                v->addWheel(btVector3(w.position.x, w.position.y - 0.25f, w.position.z), btVector3(0, -1, 0),
                            btVector3(-1, 0, 0), t.suspensionRestLength, t.wheelRadius, tuning, w.front);
            info.m_rollInfluence = t.rollInfluence;
        }
        world.addAction(v.get());
        vehicles.push_back(std::move(v));
    }
    auto step = [&] {
        for (auto& v : vehicles) {
            // Wheel indices follow the order of t.wheels. The steering is 0.05 of 35 degrees, 1.75
            // degrees in radians; wheels 2 and 3 each get half of the half throttle.
            v->setSteeringValue(0.05f * 35 * 3.14159265f / 180, 0);
            v->setSteeringValue(0.05f * 35 * 3.14159265f / 180, 1);
            v->applyEngineForce(0.5f * t.engineForce / 2, 2);
            v->applyEngineForce(0.5f * t.engineForce / 2, 3);
        }
        // Zero substeps makes Bullet advance by exactly kDt in one step, without its accumulator.
        world.stepSimulation(kDt, 0);
    };
    for (int i = 0; i < kSettleSteps; ++i) step();
    for (auto _ : state) step();
    state.SetItemsProcessed(state.iterations());
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) {
        // upcast gives null for the static objects. Bodies need removeRigidBody, which also drops
        // them from the world's own list of bodies.
        if (auto* b = btRigidBody::upcast(o.get()))
            world.removeRigidBody(b);
        else
            world.removeCollisionObject(o.get());
    }
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
