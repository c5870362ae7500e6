/*
 * Exercises the parent-child pose maths of Transform through a real World: each test creates named
 * objects in the fixture's World and works on references to their transforms. A pose is set on a
 * parent or a child and read back in world or local space, so a wrong order of composition, a lost
 * scale or a stale pose shows up as a wrong vector. Further tests cover sibling order, lookup by
 * path, change versions and moves between scenes.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Uses an absolute tolerance per component, since a rotation by 90 or 180 degrees leaves tiny
// residues where the exact result is zero.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so objects that share a name across tests
    // never meet.
    World world;
    Transform& Make(const char* name) { return world.CreateObject(name)->GetTransform(); }
};

TEST_F(TransformTest, WorldPoseThroughParents) {
    Transform& p = Make("p");
    Transform& c = Make("c");
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetParent(&p, false);
    c.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z toward +X; the parent's scale doubles the offset.
    ExpectNear(c.GetPosition(), {12, 0, 0});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.InverseTransformPoint(c.GetPosition()), {0, 0, 0});
    ExpectNear(p.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    // Keeps the parent's scale of 2, whereas TransformDirection above only rotates and returns
    // length 1.
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    Transform& p = Make("p");
    p.SetPosition({5, 0, 0});
    p.SetEulerAngles({0, 180, 0});
    Transform& keep = Make("keep");
    keep.SetPosition({1, 2, 3});
    keep.SetParent(&p, true);
    ExpectNear(keep.GetPosition(), {1, 2, 3});
    Transform& reset = Make("reset");
    reset.SetLocalPosition({1, 2, 3});
    reset.SetParent(&p, false);
    ExpectNear(reset.GetLocalPosition(), {1, 2, 3});
    // Yaw 180 turns (1, 2, 3) into (-1, 2, -3); adding the parent's (5, 0, 0) gives (4, 2, -3).
    ExpectNear(reset.GetPosition(), {4, 2, -3});
}

TEST_F(TransformTest, NegativeScaleMirrors) {
    Transform& p = Make("p");
    p.SetLocalScale({-1, 1, 1});
    Transform& c = Make("c");
    c.SetParent(&p, false);
    c.SetLocalPosition({2, 0, 0});
    ExpectNear(c.GetPosition(), {-2, 0, 0});
    ExpectNear(c.GetLossyScale(), {-1, 1, 1});
    ExpectNear(p.InverseTransformPoint({-2, 0, 0}), {2, 0, 0});
}

TEST_F(TransformTest, ChildrenOrderIndexAndFind) {
    Transform& p = Make("p");
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    a.SetParent(&p);
    b.SetParent(&p);
    c.SetParent(&b);
    EXPECT_EQ(p.ChildCount(), 2u);
    EXPECT_EQ(p.GetChild(1), &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &b);
    EXPECT_EQ(p.Find("b/c"), &c);
    EXPECT_EQ(p.Find("a/c"), nullptr);
    EXPECT_EQ(p.GetChild(7), nullptr);
    EXPECT_TRUE(c.IsChildOf(&p));
    // A cycle is refused.
    p.SetParent(&c);
    EXPECT_EQ(p.GetParent(), nullptr);
}

TEST_F(TransformTest, ChangeVersionPerConsumer) {
    Transform& p = Make("p");
    Transform& c = Make("c");
    c.SetParent(&p);
    // Each consumer remembers the last number it saw and compares. Reading clears nothing, so A
    // catching up below leaves the change still visible to B.
    uint64_t seenByA = c.ChangeVersion();
    uint64_t seenByB = c.ChangeVersion();
    p.SetPosition({1, 0, 0});  // a parent move changes the child's world pose
    EXPECT_NE(c.ChangeVersion(), seenByA);
    seenByA = c.ChangeVersion();
    EXPECT_EQ(c.ChangeVersion(), seenByA);
    EXPECT_NE(c.ChangeVersion(), seenByB);  // B has not looked yet
}

TEST_F(TransformTest, EulerDegreesRoundTripIn0To360) {
    Transform& t = Make("t");
    t.SetEulerAngles({-30, 370, 0});
    // Angles come back wrapped: -30 + 360 = 330 and 370 - 360 = 10.
    glm::vec3 e = t.GetEulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}

TEST_F(TransformTest, ReparentAcrossScenesMovesOwnership) {
    Transform& t = Make("mover");
    Scene* from = t.GetGameObject().GetScene();
    Scene* other = world.Scenes().CreateScene("Other");
    GameObject* inOther = other->CreateObject("root");
    t.SetParent(&inOther->GetTransform());
    EXPECT_EQ(t.GetGameObject().GetScene(), other);
    EXPECT_NE(from, other);
    for (GameObject* r : from->RootObjects()) EXPECT_NE(r, &t.GetGameObject());
}

}  // namespace
