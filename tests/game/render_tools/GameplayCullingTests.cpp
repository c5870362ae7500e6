/*
 * Steps a world frame by frame and compares the numbers that cullable objects raise through
 * OnLODChangedEvt with an expected list. A test builds the culling system, places objects at
 * chosen depths, steps frames and reads back the vector its listener filled. Registration, the
 * first band and later moves surface on different frames, so the frame counts are part of what is
 * checked. The last two tests leave the events aside and check where the camera and a
 * bounds-driven cullable get their data.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/render_tools/BoundCullableObject.h"
#include "game/render_tools/GameplayCullingSystem.h"
#include "game/render_tools/PredefineCullableObject.h"
#include "tests/game/render_tools/RenderToolsTestSupport.h"

namespace gridtown::testing {
namespace {

class GameplayCullingFixture : public CullingFixture {
protected:
    void MakeGameplaySystem(int capacity = 1024) {
        // The batch spans both steps, so the base system and the gameplay component are created
        // together.
        engine::CreationBatch batch(World());
        MakeSystem(capacity);
        gameplay = systemObject->AddComponent<GameplayCullingSystem>();
    }
    PredefineCullableObject* MakeNpc(const glm::vec3& position, std::vector<int>& events) {
        auto* c = MakeCullable<PredefineCullableObject>("Npc", position);
        // The vector is captured by reference, so it has to outlive the frames the caller steps.
        c->OnLODChangedEvt.Add([&events](int band) { events.push_back(band); });
        return c;
    }
    void TearDown() override {
        // CameraSource is static and may hold a lambda over a test's local variable, so it is
        // cleared before the base teardown and cannot leak into the next test.
        GameplayCullingSystem::CameraSource = nullptr;
        CullingFixture::TearDown();
    }
    GameplayCullingSystem* gameplay = nullptr;
};

TEST_F(GameplayCullingFixture, RegistersWithMinusOneThenReportsEachFlagAsALevel) {
    MakeGameplaySystem();
    gameplay->SetTargetTrackPoint(&camera->GetTransform());
    std::vector<int> events;
    auto* npc = MakeNpc({0, 0, 10}, events);
    StepFrames(1);
    EXPECT_EQ(events, std::vector<int>{-1});
    EXPECT_TRUE(npc->IsInitialized());
    StepFrames(1);  // registered by the culling update
    EXPECT_EQ(events, std::vector<int>{-1});
    StepFrames(1);  // first band, entering the view: both flags
    EXPECT_EQ(events, (std::vector<int>{-1, 0, 0}));

    // From z 10 to z 30 the object stays in view and only its band changes: one flag, one event,
    // carrying 1.
    npc->GetTransform().SetPosition({0, 0, 30});
    StepFrames(2);
    EXPECT_EQ(events, (std::vector<int>{-1, 0, 0, 1}));

    // At z -5 it has left the view, and two events come, both carrying -1.
    npc->GetTransform().SetPosition({0, 0, -5});
    StepFrames(2);
    EXPECT_EQ(events, (std::vector<int>{-1, 0, 0, 1, -1, -1}));
}

TEST_F(GameplayCullingFixture, OutOfRangeAtRegistrationRaisesOnlyMinusOne) {
    MakeGameplaySystem();
    gameplay->SetTargetTrackPoint(&camera->GetTransform());
    std::vector<int> events;
    MakeNpc({0, 0, 80}, events);
    // Five frames outlast the three that the object at z 10 needs for its band events, so the lone
    // -1 is not a matter of timing.
    StepFrames(5);
    EXPECT_EQ(events, std::vector<int>{-1});
}

TEST_F(GameplayCullingFixture, WithoutASystemOrWhileInactiveNothingRegisters) {
    std::vector<int> events;
    auto* npc = MakeNpc({0, 0, 10}, events);
    // Switched off before its first frame, the object sits through three frames without a system
    // and three with one, and neither stretch may register it.
    npc->GetGameObject().SetActive(false);
    StepFrames(3);
    MakeGameplaySystem();
    StepFrames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(npc->IsInitialized());
    npc->GetGameObject().SetActive(true);
    StepFrames(1);
    EXPECT_EQ(events, std::vector<int>{-1});
}

TEST_F(GameplayCullingFixture, ARefusedCullableBehavesAsWithoutACullingSystem) {
    // Room for one object: the first made takes it and the second is refused.
    MakeGameplaySystem(1);
    gameplay->SetTargetTrackPoint(&camera->GetTransform());
    std::vector<int> first, second;
    MakeNpc({0, 0, 10}, first);
    auto* late = MakeNpc({0, 0, 10}, second);
    ClearLog();
    StepFrames(4);
    EXPECT_EQ(first, (std::vector<int>{-1, 0, 0}));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(late->WasRefused());
    EXPECT_EQ(Errors().size(), 1u) << "one line, not one per frame";
}

TEST_F(GameplayCullingFixture, CameraComesFromTheSourceOnceItHasOne) {
    MakeGameplaySystem();
    system->SetCamera(nullptr);
    engine::Camera* provided = nullptr;
    GameplayCullingSystem::CameraSource = [&provided] { return provided; };
    // The source answers null for two frames and must be asked again, since the camera is handed
    // over later through the captured pointer.
    StepFrames(2);
    EXPECT_EQ(system->Group()->GetTargetCamera(), nullptr);
    provided = camera;
    StepFrames(1);
    EXPECT_EQ(system->Group()->GetTargetCamera(), camera);
}

TEST_F(GameplayCullingFixture, BoundCullableTakesItsRendererBounds) {
    MakeGameplaySystem();
    auto* go = CreateObject("Prop");
    go->GetTransform().SetPosition({0, 0, 10});
    auto mesh = std::make_shared<engine::Mesh>();
    // These vertices span (-1, 0, -2) to (1, 6, 2), so the centre is (0, 3, 0) and the half sizes
    // are (1, 3, 2). The radius is the largest half size, 3, not the half diagonal of about 3.74,
    // and the centre stays local although the object stands at z 10.
    mesh->SetVertices({{-1, 0, -2}, {1, 6, 2}, {0, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateBounds();
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto* cull = go->AddComponent<BoundCullableObject>();
    cull->targetRenderer = engine::Ref<engine::Renderer>(renderer);
    StepFrames(1);
    EXPECT_EQ(cull->localPosition, glm::vec3(0, 3, 0));
    EXPECT_FLOAT_EQ(cull->radius, 3);
}

}  // namespace
}  // namespace gridtown::testing
