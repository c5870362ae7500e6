/*
 * Checks the small framework utilities: the object pool, the mask, clamp, array and hierarchy
 * helpers, the component singleton, the position reset and the instance group. The pool tests
 * follow members through taking, a delayed release and reuse. The singleton tests share one static
 * instance across worlds, so each of them begins in a new world and must find or create its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "game/framework/util/Extensions.h"
#include "game/framework/util/GenericSingleton.h"
#include "game/framework/util/InstanceGroup.h"
#include "game/framework/util/Pooling.h"
#include "game/framework/ResetPosition.h"

using engine::GameObject;
using engine::World;

namespace {

class PoolMember : public ItemPoolObj {
    GT_TYPE(PoolMember, ItemPoolObj)
};
GT_DEFINE_TYPE(PoolMember, "TestPoolMember") {}

class PoolTest : public ::testing::Test {
protected:
    World world;
    Pooling<PoolMember> pool;
    GameObject* parent = world.CreateObject("Pool");

    // Builds a template and lets Init copy it amount times under the parent. An amount of 0 gives
    // an empty list, so the first take has to grow the pool.
    void MakePool(int amount) {
        pool.prefab = world.CreateObject("Template")->AddComponent<PoolMember>();
        pool.amount = amount;
        pool.Init(&parent->GetTransform());
    }
    // Takes a member into use the way its owner does.
    PoolMember* Take() {
        // GetPooledObject hands over a member that is still switched off or marked as free. The
        // owner must switch it on and clear isRelease, since a member still marked as free is not
        // listed again by Release.
        PoolMember* m = pool.GetPooledObject();
        m->GetGameObject().SetActive(true);
        m->isRelease = false;
        return m;
    }
};

TEST_F(PoolTest, InitMakesSwitchedOffFreeCopiesUnderTheParent) {
    MakePool(3);
    EXPECT_FALSE(pool.prefab->GetGameObject().ActiveSelf());
    ASSERT_EQ(pool.ListObjects->size(), 3u);
    for (auto& m : *pool.ListObjects) {
        EXPECT_FALSE(m->GetGameObject().ActiveSelf());
        EXPECT_TRUE(m->isRelease);
        EXPECT_EQ(m->GetTransform().GetParent(), &parent->GetTransform());
    }
}

TEST_F(PoolTest, EmptyPoolGrowsThenReusesReleasedMembersOldestFirst) {
    // Starting empty makes a and b grown members, which enter the list only when they are
    // released.
    MakePool(0);
    PoolMember* a = Take();
    PoolMember* b = Take();
    EXPECT_NE(a, b);
    EXPECT_TRUE(pool.ListObjects->empty()) << "grown members are handed out unlisted";
    a->Release();
    b->Release();
    EXPECT_TRUE(a->GetGameObject().ActiveSelf()) << "given back after 0.1 s";
    // Steps past the 0.1 s delay, after which both members are switched off and listed in the
    // order of their release.
    world.StepSeconds(0.15f);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.ListObjects->size(), 2u);
    EXPECT_EQ(Take(), a);
    EXPECT_EQ(Take(), b);
    EXPECT_NE(Take(), a) << "with the list empty again, the pool grows";
}

TEST_F(PoolTest, DoubleReleaseNeverListsAMemberTwice) {
    MakePool(1);
    PoolMember* m = Take();
    // Three releases cover both risky moments: one starts the give-back, one comes while it is
    // pending, and one after it is done. A double entry would let two takes return the same
    // object.
    m->Release();
    m->Release();  // while the give-back is pending
    world.StepSeconds(0.15f);
    m->Release();  // already back in the list
    world.StepSeconds(0.15f);
    ASSERT_EQ(pool.ListObjects->size(), 1u);
    PoolMember* first = Take();
    PoolMember* second = Take();
    EXPECT_EQ(first, m);
    EXPECT_NE(second, first) << "one member is never handed to two users";
}

TEST_F(PoolTest, ReleasingAListedMemberThatWasSwitchedOnDoesNotListItAgain) {
    MakePool(1);
    ItemPoolObj* listed = pool.ListObjects->front().Get();
    listed->GetGameObject().SetActive(true);  // switched on without being taken
    // isRelease is still true because nobody took the member, so this release must add nothing to
    // the list.
    listed->Release();
    world.StepSeconds(0.15f);
    EXPECT_EQ(pool.ListObjects->size(), 1u);
    // The first take empties the list and the second grows the pool, so the two differ unless the
    // member was listed twice.
    EXPECT_NE(Take(), Take());
}

TEST_F(PoolTest, ReleasingAnInactiveMemberOnlyMarksItFree) {
    MakePool(0);
    PoolMember* m = Take();
    // Switched off by its user before the release. It is then marked as free but not listed, even
    // after the delay has passed.
    m->GetGameObject().SetActive(false);
    m->Release();
    world.StepSeconds(0.2f);
    EXPECT_TRUE(m->isRelease);
    EXPECT_TRUE(pool.ListObjects->empty());
}

TEST(ExtensionsTest, LayerInMaskWrapsTheLayer) {
    struct Case {
        uint32_t mask;
        int layer;
        bool in;
    };
    // Layers wrap at 32, so 33 tests bit 1 and 63 tests bit 31. The wrap has to be explicit, as
    // shifting a 32-bit value by 32 or more is undefined in C++.
    for (Case k : {Case{0b10, 1, true}, Case{0b10, 33, true}, Case{0b10, 0, false},
                   Case{0x80000000u, 31, true}, Case{0x80000000u, 63, true}, Case{0, 5, false}})
        EXPECT_EQ(MaskExtentions::LayerInMask(engine::LayerMask(k.mask), k.layer), k.in)
            << k.mask << "/" << k.layer;
}

TEST(ExtensionsTest, ClampTestsTheLowerBoundFirst) {
    struct Case {
        float v, lo, hi, out;
    };
    // The last two cases have their bounds reversed, which shows the order of the tests: 1 is
    // below 5 and gives 5, while 7 is not below 5 but is above 2 and gives 2.
    for (Case k :
         {Case{5, 0, 10, 5}, Case{-1, 0, 10, 0}, Case{11, 0, 10, 10}, Case{1, 5, 2, 5}, Case{7, 5, 2, 2}})
        EXPECT_EQ(MathExtentions::Clamp(k.v, k.lo, k.hi), k.out) << k.v << " in " << k.lo << ".." << k.hi;
}

TEST(ExtensionsTest, ArrayAddLeavesTheInputAlone) {
    const std::vector<int> empty;
    EXPECT_EQ(ArrayExtentions::Add(empty, 4), (std::vector<int>{4}));
    const std::vector<int> two{1, 2};
    EXPECT_EQ(ArrayExtentions::Add(two, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(two.size(), 2u);
}

class Marker : public engine::Component {};

TEST(ExtensionsTest, TopmostParentComponentSkipsTheTransformItself) {
    World world;
    GameObject* grand = world.CreateObject("grand");
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child");
    parent->GetTransform().SetParent(&grand->GetTransform());
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* onGrand = grand->AddComponent<Marker>();
    parent->AddComponent<Marker>();
    child->AddComponent<Marker>();
    // The search climbs past the marker on parent to the highest one. From grand there is nothing
    // above, so its own marker is ignored and the result is null.
    EXPECT_EQ(TransformExtensions::GetTopmostParentComponent<Marker>(&child->GetTransform()), onGrand);
    EXPECT_EQ(TransformExtensions::GetTopmostParentComponent<Marker>(&grand->GetTransform()), nullptr);
    OtherExtentions::SetActive(onGrand, false);
    EXPECT_FALSE(grand->ActiveSelf());
}

class Director : public GenericSingleton<Director> {};

TEST(GenericSingletonTest, InstanceFindsOrCreatesAndASecondCopyRemovesItself) {
    World world;
    // No Director exists in this world yet, so Instance creates an object and names it after the
    // type.
    Director* made = Director::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "(anonymous namespace)::Director");
    EXPECT_EQ(Director::Instance(), made);

    // Held through a Ref, which reads as null once the object is destroyed; a plain pointer would
    // dangle at the check below.
    engine::Ref<GameObject> second(world.CreateObject("Second"));
    second->AddComponent<Director>();
    world.StepFrames(1);
    EXPECT_EQ(second.Get(), nullptr) << "the second copy removes its whole object";
    EXPECT_EQ(Director::Instance(), made);

    // With the registered copy gone, a Director placed by hand is accepted and not treated as a
    // duplicate.
    world.Destroy(&made->GetGameObject());
    world.StepFrames(1);
    GameObject* third = world.CreateObject("Third");
    auto* placed = third->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), placed) << "found again once the registered one is gone";
}

TEST(GenericSingletonTest, RegisteredBeforeItsCreationStepStaysRegistered) {
    World world;
    Director* d = nullptr;
    {
        // Inside the batch the component exists but its Awake has not run. Instance registers it
        // early, and when Awake does run it must recognise itself as the registered one and not
        // remove its own object.
        engine::CreationBatch batch(world);
        d = world.CreateObject("Batched")->AddComponent<Director>();
        EXPECT_EQ(Director::Instance(), d);  // registered before its Awake runs
    }
    world.StepFrames(1);
    EXPECT_EQ(Director::Instance(), d);
    EXPECT_FALSE(d->GetGameObject().IsDestroyed());
}

TEST(ResetPositionTest, ReturnsOnceItStraysFarEnough) {
    World world;
    GameObject* go = world.CreateObject("Barrel");
    // Set before the component is added; this is the place the object returns to.
    go->GetTransform().SetPosition({1, 0, 0});
    auto* reset = go->AddComponent<ResetPosition>();
    reset->distanceToReset = 5;
    world.StepFrames(1);
    // 3 units away, under the limit of 5, so it stays.
    go->GetTransform().SetPosition({4, 0, 0});
    world.StepFrames(1);
    EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(4, 0, 0));
    // Exactly 5 units away, so the limit itself already triggers the reset.
    go->GetTransform().SetPosition({6, 0, 0});
    world.StepFrames(1);
    EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(1, 0, 0));
    reset->distanceToReset = 0;
    go->GetTransform().SetPosition({1.01f, 0, 0});
    world.StepFrames(1);
    EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(1, 0, 0)) << "distance 0 puts it back every frame";
}

TEST(InstanceGroupTest, MembersAtMostOnce) {
    InstanceGroup<int> group("RAGDOLL_A");
    group.AddInstance(3);
    group.AddInstance(3);
    group.AddInstance(4);
    EXPECT_EQ(group.ID(), "RAGDOLL_A");
    ASSERT_EQ(group.Count(), 2);
    // Members keep the order they were added in, and the repeated 3 took no second place, so index
    // 1 holds 4.
    EXPECT_EQ(group.Instance(1), 4);
    group.RemoveInstance(3);
    // Removing a value that is not in the group changes nothing.
    group.RemoveInstance(99);
    EXPECT_EQ(group.Count(), 1);
}

}  // namespace
