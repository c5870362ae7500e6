#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

namespace {

// Along +Z from the origin: a box on layer 0 at z=5, a trigger at z=10 (layer 8), a box on
// "Ignore Raycast" at z=15, and a dynamic body at z=20 (layer 9).
class QueryScene : public ::testing::Test {
protected:
    void SetUp() override {
        a = Box(world, "a", {0, 0, 5}, {1, 1, 1});
        trigger = Box(world, "trigger", {0, 0, 10}, {1, 1, 1});
        trigger->SetLayer(8);
        trigger->GetComponent<BoxCollider>()->SetTrigger(true);
        ignored = Box(world, "ignored", {0, 0, 15}, {1, 1, 1});
        ignored->SetLayer(2);
        body = Box(world, "body", {0, 0, 20}, {1, 1, 1}, 2.0f);
        body->SetLayer(9);
        body->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    World world;
    GameObject *a, *trigger, *ignored, *body;
};

TEST_F(QueryScene, RaycastMasksAndTriggers) {
    struct Case {
        const char* what;
        uint32_t mask;
        QueryTriggerInteraction q;
        const char* expect;  // nearest hit object, or null
        float distance;
    };
    const Case cases[] = {
        {"default layers", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "a", 4.5f},
        {"triggers included", 1u << 8, QueryTriggerInteraction::UseGlobal, "trigger", 9.5f},
        {"triggers ignored", 1u << 8, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"ignore raycast by name", 1u << 2, QueryTriggerInteraction::UseGlobal, "ignored", 14.5f},
        {"body layer", 1u << 9, QueryTriggerInteraction::UseGlobal, "body", 19.5f},
        {"nothing", 0u, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, c.mask, c.q);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

TEST_F(QueryScene, RaycastRangeAndDegenerateInput) {
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(QueryScene, HitBodyIsTheRigidbodysObject) {
    // A child collider of the body: the hit names the child collider and the parent body.
    GameObject* child = world.CreateObject("child");
    child->GetTransform().SetParent(&body->GetTransform());
    child->GetTransform().SetLocalPosition({0, 3, 0});
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit, 100, 1u << 0 | 1u << 9));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "child");
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.body, body);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.body, a);
}

// Box hits are computed exactly in the box's own frame: a turned box, a box child of a compound
// body (the hit names the child) and a ray that starts inside a box.
TEST(BoxRaycast, TurnedCompoundAndInsideBoxes) {
    World world;
    GameObject* turned = Box(world, "turned", {0, 0, 10}, {2, 2, 2});
    turned->GetTransform().SetEulerAngles({0, 45, 0});
    GameObject* body = Box(world, "body", {20, 0, 10}, {1, 1, 1}, 2.0f);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* arm = world.CreateObject("arm");
    arm->GetTransform().SetParent(&body->GetTransform());
    arm->GetTransform().SetLocalPosition({0, 3, 0});
    arm->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Box(world, "shell", {-20, 0, 10}, {4, 4, 4});

    RaycastHit hit;
    // The turned box is a diamond seen from above: at x = 0.3 its near face is 0.3 m deeper.
    ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, turned);
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f) + 0.3f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);

    ASSERT_TRUE(Physics::Raycast({20, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "arm");
    EXPECT_EQ(hit.body, body);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "body");

    // From inside the shell the ray does not stop at the shell's own walls.
    EXPECT_FALSE(Physics::Raycast({-20, 0, 10}, {0, 0, 1}, hit, 50));
}

TEST_F(QueryScene, RaycastAllAndBuffers) {
    const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto& x, auto& y) { return x.distance < y.distance; }));
    EXPECT_EQ(all[0].body, a);
    EXPECT_EQ(all[3].body, body);

    RaycastHit buffer[2];
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 2, 100, LayerMask::Everything()), 2);
    EXPECT_EQ(buffer[1].body, trigger);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 0, 100), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, nullptr, 5, 100), 0);
}

TEST_F(QueryScene, OverlapSphereFillsCallerBuffer) {
    Collider* buffer[3] = {};
    // Radius 11 around the origin touches a (z 4.5) and the trigger (z 9.5), not the rest.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 11, buffer, 3), 2);
    EXPECT_EQ(buffer[0]->GetGameObject().GetName(), "a");
    EXPECT_EQ(buffer[1]->GetGameObject().GetName(), "trigger");
    // Full buffer: the nearest ones, and the count says how many were written.
    Collider* one[1] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 30, one, 1), 1);
    EXPECT_EQ(one[0]->GetGameObject().GetName(), "a");
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 11, buffer, 3, LayerMask::Everything(),
                                             QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 30, buffer, 3, 1u << 9), 1);
    EXPECT_EQ(buffer[0]->GetGameObject().GetName(), "body");
}

TEST_F(QueryScene, SphereCastAndLinecast) {
    RaycastHit hit;
    // Offset sideways by 0.8: a ray misses the 1 m box, a 0.5 m sphere grazes it.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 7));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 7));
    EXPECT_EQ(hit.body, a);
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.6f);

    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 6}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueryScene, SphereCastNonAllocListsEveryColliderNearestFirst) {
    RaycastHit hits[5];
    struct Case {
        glm::vec3 from;
        int capacity;
        std::vector<GameObject*> expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, 5, {a, trigger, body}},  // the "Ignore Raycast" box is left out
        {{0, 0, 0}, 2, {a, trigger}},
        {{0, 0, 5}, 5, {trigger, body}},  // starting inside a collider is not a hit
    };
    for (const Case& c : cases) {
        const int n = Physics::SphereCastNonAlloc(c.from, 0.3f, {0, 0, 1}, hits, c.capacity, 25);
        ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.from.z << " / " << c.capacity;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(hits[i].body, c.expected[static_cast<size_t>(i)]) << i;
            if (i > 0) EXPECT_GT(hits[i].distance, hits[i - 1].distance);
        }
    }
    EXPECT_NEAR(hits[0].distance, 4.2f, 0.05f);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.3f, {0, 0, 1}, hits, 5, 3), 0) << "short of the first box";
}

TEST_F(QueryScene, DisabledAndInactiveCollidersDisappear) {
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, trigger);
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.body, a);
    a->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.body, body);
}

TEST_F(QueryScene, GlobalTriggerRule) {
    PhysicsWorld::Get()->SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8, QueryTriggerInteraction::Collide));
    // Switching the trigger flag at run time makes it solid for every query.
    trigger->GetComponent<BoxCollider>()->SetTrigger(false);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8));
}

TEST(MeshQuery, HitReportsTriangleAndBothUvSets) {
    World world;
    GameObject* go = world.CreateObject("quad");
    go->GetTransform().SetPosition({10, 0, 0});
    go->GetTransform().SetLocalScale({2, 1, 2});
    auto* mesh = go->AddComponent<MeshCollider>();
    // A 1x1 quad in XZ (scaled to 2x2), two triangles; uv follows x,z and uv2 is uv halved.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, 2, 1, 0, 3, 2},
                  {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});
    struct Case {
        float x, z;  // local quad coordinates of the ray
        int triangle;
    };
    for (const Case& c : {Case{0.75f, 0.25f, 0}, Case{0.25f, 0.75f, 1}, Case{0.5f, 0.1f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({10 + 2 * c.x, 5, 2 * c.z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
        EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.x, c.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.z, 1e-3f);
        EXPECT_NEAR(hit.textureCoord2.x, c.x * 0.5f, 1e-3f);
        EXPECT_NEAR(hit.textureCoord2.y, c.z * 0.5f, 1e-3f);
    }
    // Box hits carry no triangle.
    Box(world, "box", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST(ColliderShape, BoundsAndClosestPoint) {
    World world;
    GameObject* go = Box(world, "box", {1, 2, 3}, {2, 2, 2});
    go->GetTransform().SetLocalScale({2, 1, 1});
    auto* box = go->GetComponent<BoxCollider>();
    const Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Min().x, -1, 1e-4f);
    EXPECT_NEAR(b.Max().x, 3, 1e-4f);
    EXPECT_NEAR(b.Max().y, 3, 1e-4f);
    const glm::vec3 p = box->ClosestPoint({10, 2, 3});
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_EQ(box->ClosestPoint({1, 2, 3}), glm::vec3(1, 2, 3));  // inside
    EXPECT_EQ(box->ClosestPointOnBounds({1, 10, 3}), glm::vec3(1, 3, 3));
    // The ray sees the scaled shape.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 2, 3}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);
}

}  // namespace
