/*
 * Exercises a culling system that sorts registered objects into distance bands and tells them
 * their LOD and visibility. The tests place objects relative to the fixture's camera, add them,
 * step frames and read the state back from the objects. Adding queues an object, the next frame's
 * update gives it an index and a sphere, and band results arrive one rendered frame later. That is
 * why many tests step two frames before looking at LOD or visibility. Removal likewise empties a
 * slot at once and compacts the arrays in a later frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/render_tools/RenderToolsTestSupport.h"

namespace gridtown::testing {
namespace {

using engine::World;

TEST_F(CullingFixture, RegistrationWaitsForTheNextFrameAndResultsLagOneRenderedFrame) {
    MakeSystem();
    system->SetAnchorTransform(&camera->GetTransform());
    auto* near = MakeCullable("Near", {0, 0, 10});
    system->AddElement(near);
    EXPECT_TRUE(system->IsPending(near));
    EXPECT_EQ(system->IndexOf(near), -1);
    EXPECT_FALSE(near->OnRemove);

    StepFrames(1);  // registered in this frame's update; the group first sees it while rendering
    EXPECT_EQ(system->IndexOf(near), 0);
    // OnRemove is set on registration, not on AddElement, so a non-null callback also tells that
    // the object holds a slot.
    EXPECT_TRUE(near->OnRemove);
    EXPECT_FALSE(near->HasLODChanged());
    EXPECT_FALSE(near->HasVisibleChanged());
    EXPECT_EQ(near->LOD(), 0);
    EXPECT_FALSE(near->IsVisible());

    StepFrames(1);
    EXPECT_TRUE(near->HasLODChanged());
    EXPECT_TRUE(near->HasVisibleChanged());
    // LOD 0 is both the initial value and the band for 10 m, so the raised change flag is what
    // proves that a result arrived.
    EXPECT_EQ(near->LOD(), 0);
    EXPECT_TRUE(near->IsVisible());
}

TEST_F(CullingFixture, BandsFollowTheThresholdsAndTheViewWithBandMinusOneBeyond) {
    MakeSystem();
    system->SetAnchorTransform(&camera->GetTransform());
    // An object never seen in a band is never told a LOD: it keeps its own 0.
    struct Case {
        glm::vec3 position;
        int lod;
        bool visible, lodChanged;
    };
    // Band 0 ends at 25 and band 1 at 50, with each limit belonging to the next band: 24.9 gives
    // 0, 25 gives 1, 49.9 gives 1 and 50 is out of range. Since 25 with a radius of 0.1 already
    // counts as band 1, the distance is taken to the sphere's centre. Out of range also means not
    // visible, even straight ahead of the camera.
    const Case cases[] = {
        {{0, 0, 10}, 0, true, true},      {{0, 0, 24.9f}, 0, true, true}, {{0, 0, 25}, 1, true, true},
        {{0, 0, 49.9f}, 1, true, true},   {{0, 0, 50}, 0, false, false},  {{0, 0, 60}, 0, false, false},
        {{0, 0, -10}, 0, false, false},   // behind the camera
        {{200, 0, 10}, 0, false, false},  // beside the view
    };
    std::vector<CullableObject*> objects;
    for (const Case& c : cases) {
        objects.push_back(MakeCullable("C", c.position, 0.1f));
        system->AddElement(objects.back());
    }
    StepFrames(2);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->LOD(), cases[i].lod);
        EXPECT_EQ(objects[i]->IsVisible(), cases[i].visible);
        EXPECT_EQ(objects[i]->HasLODChanged(), cases[i].lodChanged);
    }

    // Seen in band 0, then moved out to 60 m in view: told band -1 and no longer visible.
    CullableObject* leaving = objects[0];
    leaving->GetTransform().SetPosition({0, 0, 60});
    StepFrames(2);
    EXPECT_EQ(leaving->LOD(), -1);
    EXPECT_FALSE(leaving->IsVisible());
}

TEST_F(CullingFixture, ChangesRaiseOnlyTheFlagsThatChanged) {
    MakeSystem();
    system->SetAnchorTransform(&camera->GetTransform());
    auto* o = MakeCullable("Mover", {0, 0, 10});
    system->AddElement(o);
    StepFrames(2);
    // Both flags were raised by the first result. Clearing them here means that a flag found set
    // below comes from the move under test.
    o->SetHasLODChanged(false);
    o->SetHasVisibleChanged(false);

    // Going from 10 to 30 crosses the limit at 25 but stays in view, so the LOD changes and
    // visibility does not.
    o->GetTransform().SetPosition({0, 0, 30});
    StepFrames(2);
    EXPECT_TRUE(o->HasLODChanged());
    EXPECT_FALSE(o->HasVisibleChanged());
    EXPECT_EQ(o->LOD(), 1);
    o->SetHasLODChanged(false);

    // The distance is still 30, which is within band 1, but the object is now behind the camera.
    // Leaving the view alone therefore gives band -1 and raises both flags.
    o->GetTransform().SetPosition({0, 0, -30});
    StepFrames(2);
    EXPECT_TRUE(o->HasLODChanged());
    EXPECT_TRUE(o->HasVisibleChanged());
    EXPECT_EQ(o->LOD(), -1);
    EXPECT_FALSE(o->IsVisible());
}

TEST_F(CullingFixture, AddAndRemoveAreIdempotentAndPendingRemovalNeverRegisters) {
    MakeSystem();
    auto* a = MakeCullable("A", {0, 0, 10});
    auto* b = MakeCullable("B", {0, 0, 10});
    auto* stranger = MakeCullable("Stranger", {0, 0, 10});
    system->AddElement(a);
    system->AddElement(a);
    system->AddElement(b);
    // b is still pending here, so removal cancels the queued registration and b never receives an
    // index or a callback.
    system->RemoveElement(b);
    // Removing an object that was never added must do nothing.
    system->RemoveElement(stranger);
    StepFrames(1);
    EXPECT_EQ(system->CurrentCount(), 1);
    EXPECT_EQ(system->IndexOf(a), 0);
    EXPECT_EQ(system->IndexOf(b), -1);
    EXPECT_FALSE(b->OnRemove);

    system->AddElement(a);  // registered already
    StepFrames(1);
    EXPECT_EQ(system->CurrentCount(), 1);

    system->RemoveElement(a);
    // The callback is cleared inside RemoveElement, before the next frame lowers the count.
    EXPECT_FALSE(a->OnRemove);
    StepFrames(1);
    EXPECT_EQ(system->CurrentCount(), 0);
}

TEST_F(CullingFixture, CompactionKeepsOrderSpheresAndMapping) {
    MakeSystem();
    system->SetAnchorTransform(&camera->GetTransform());
    std::vector<CullableObject*> objects;
    for (int i = 0; i < 5; ++i) {
        // The objects stand at 10, 18, 26, 34 and 42, so after the middle three go, the survivors
        // fall into different bands and a mixed-up sphere would show.
        objects.push_back(MakeCullable("O" + std::to_string(i), {0, 0, 10.0f + 8 * i}));
        system->AddElement(objects.back());
    }
    StepFrames(2);
    World::Destroy(&objects[1]->GetGameObject());
    World::Destroy(&objects[3]->GetGameObject());
    // A destroyed object that never reports itself is dropped as well.
    objects[2]->OnRemove = nullptr;
    World::Destroy(&objects[2]->GetGameObject());
    StepFrames(1);  // destroyed at the end of the frame
    StepFrames(1);  // compacted
    ASSERT_EQ(system->CurrentCount(), 2);
    const CullableObject* kept[] = {objects[0], objects[4]};
    for (int i = 0; i < 2; ++i) {
        // Slot, index lookup and sphere must agree after compaction: objects[4] moves from index 4
        // to 1, and its sphere has to move with it.
        EXPECT_EQ(system->Element(i)->internalObject.Get(), kept[i]);
        EXPECT_EQ(system->IndexOf(kept[i]), i);
        EXPECT_EQ(system->Sphere(i)->position, kept[i]->GetTransform().GetPosition());
    }
    StepFrames(2);
    EXPECT_EQ(objects[0]->LOD(), 0);
    EXPECT_EQ(objects[4]->LOD(), 1);  // 42 m
    EXPECT_TRUE(objects[4]->IsVisible());

    system->RemoveElement(objects[0]);
    // Removal blanks slot 0 but moves nothing yet, so objects[4] keeps index 1 until the next
    // frame shifts it to 0.
    EXPECT_FALSE(system->Element(0)->internalObject);
    EXPECT_EQ(system->Element(1)->internalObject.Get(), objects[4]);
    StepFrames(1);
    EXPECT_EQ(system->CurrentCount(), 1);
    EXPECT_EQ(system->IndexOf(objects[4]), 0);
}

TEST_F(CullingFixture, OnlyMovedObjectsGetTheirSphereRewritten) {
    MakeSystem();
    auto* still = MakeCullable("Still", {0, 0, 10});
    auto* mover = MakeCullable("Mover", {0, 0, 10});
    system->AddElement(still);
    system->AddElement(mover);
    StepFrames(1);
    // Registration writes the sphere and clears the changed flag, so a later true means movement
    // since then.
    EXPECT_FALSE(still->HasTransformChanged());
    // Changed behind the system's back: a stationary object keeps its registered sphere.
    still->localPosition = {0, 5, 0};
    mover->GetTransform().SetPosition({3, 0, 10});
    // Writing localPosition directly does not raise the changed flag, while SetPosition does. The
    // frame should rewrite the mover's sphere and skip the other.
    StepFrames(1);
    EXPECT_EQ(system->Sphere(0)->position, glm::vec3(0, 0, 10));
    EXPECT_EQ(system->Sphere(1)->position, glm::vec3(3, 0, 10));
    EXPECT_FALSE(mover->HasTransformChanged());
}

TEST_F(CullingFixture, RegistrationBeyondCapacityIsRefusedAndLeavesTheObjectAlone) {
    MakeSystem(2);
    system->SetAnchorTransform(&camera->GetTransform());
    auto* a = MakeCullable("A", {0, 0, 10});
    auto* b = MakeCullable("B", {0, 0, 10});
    auto* c = MakeCullable("C", {0, 0, 10});
    EXPECT_TRUE(system->AddElement(a));
    EXPECT_TRUE(system->AddElement(b));
    ClearLog();
    // No frame has run yet, so a and b are both still pending. The refusal shows that pending
    // objects count towards the capacity of 2.
    EXPECT_FALSE(system->AddElement(c));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("'C'"), std::string::npos);
    StepFrames(3);
    EXPECT_EQ(system->CurrentCount(), 2);
    EXPECT_EQ(system->IndexOf(c), -1);
    EXPECT_FALSE(c->OnRemove);
    EXPECT_EQ(c->LOD(), 0);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_FALSE(c->HasLODChanged());

    // A freed slot takes a new registration.
    system->RemoveElement(a);
    // This frame compacts the slot that a gave up, moving b to index 0, which is why c later lands
    // at index 1.
    StepFrames(1);
    EXPECT_TRUE(system->AddElement(c));
    StepFrames(1);
    EXPECT_EQ(system->IndexOf(c), 1);
}

TEST_F(CullingFixture, SphereFromBoundsUsesTheLargestHalfExtent) {
    MakeSystem();
    auto* o = MakeCullable("Box", {1, 2, 3});
    // The centre is (0, 1, 0) and the half extents are (1, 3, 2), so the radius is 3, the largest
    // of them.
    o->SetLocalBounds(engine::Bounds{{0, 1, 0}, {1, 3, 2}});
    EXPECT_FLOAT_EQ(o->radius, 3);
    glm::vec3 p;
    float r;
    o->GetTransform().SetLocalScale({2, 2, 2});
    o->GetSphereInfo(p, r);
    // The centre offset is scaled before the position is added: (0, 1, 0) times 2 plus (1, 2, 3)
    // gives (1, 4, 3).
    EXPECT_EQ(p, glm::vec3(1, 4, 3));
    EXPECT_FLOAT_EQ(r, 3) << "scale is not applied to the radius";
}

TEST_F(CullingFixture, DestroyingTheSystemFirstLeavesObjectsSafe) {
    MakeSystem();
    auto* o = MakeCullable("A", {0, 0, 10});
    system->AddElement(o);
    StepFrames(1);
    World::Destroy(systemObject);
    StepFrames(1);
    // The dying system must clear the callbacks it handed out. Otherwise destroying the object
    // below would call into a system that no longer exists.
    EXPECT_FALSE(o->OnRemove);
    World::Destroy(&o->GetGameObject());
    StepFrames(1);
}

}  // namespace
}  // namespace gridtown::testing
