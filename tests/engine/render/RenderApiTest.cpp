// The render API on the null backend: culling, batching, property blocks, camera maths.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Light.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace gridtown::testing {
namespace {

using namespace engine;

// The backend cast in Null() is unchecked, so it holds only while the null backend is installed.
// The 640 by 480 screen set here is the base for the pixel sizes that later tests expect.
class RenderApi : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Screen::SetSize(640, 480);
        render = InstallRender(World());
    }
    NullBackend& Null() { return static_cast<NullBackend&>(render->Backend()); }
    RenderSystem* render = nullptr;
};

TEST_F(RenderApi, SameMeshAndMaterialDrawInstancedAndMaterialsSplitBatches) {
    AddCamera({0, 5, -30}, {0, 0, 0});
    // Materials alternate from box to box, so ten boxes of each colour are never added next to
    // each other. Three draw calls therefore mean that batching gathers equal mesh and material
    // pairs whatever the order of creation.
    std::shared_ptr<Material> mats[3] = {Lit({1, 0, 0}), Lit({0, 1, 0}), Lit({0, 0, 1})};
    for (int i = 0; i < 30; ++i) AddBox({(i % 10) - 5.0f, 0, (i / 10) * 2.0f}, mats[i % 3]);
    StepFrames(1);
    const RenderStats& s = render->LastFrameStats();
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.instances, 30);
    // Triangles are counted per instance, not per call: 30 cubes of 12 triangles give 360, though
    // only three calls were made.
    EXPECT_EQ(s.triangles, 30 * 12);

    render->instancingEnabled = false;
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 30);
}

TEST_F(RenderApi, PropertyBlocksKeepInstancingForColourOnlyAndSplitOtherwise) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    auto mat = Lit(Color::White());
    MeshRenderer* a = AddBox({-1, 0, 0}, mat);
    MeshRenderer* b = AddBox({1, 0, 0}, mat);

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    // Reading from a renderer that has no block must leave the caller's block empty.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Color(1, 0, 0, 1));
    a->SetPropertyBlock(block);
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 1) << "a colour-only block stays instanced";

    // Read, change, write back.
    MaterialPropertyBlock readBack;
    a->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Color"), Color(1, 0, 0, 1));
    // The block read back still holds the colour, and the float joins it. Any value besides the
    // colour takes this box out of the shared instanced call, so two boxes now need two calls.
    readBack.SetFloat(Shader::PropertyToID("_Glossiness"), 0.9f);
    a->SetPropertyBlock(readBack);
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 2);
    EXPECT_FLOAT_EQ(a->PropertyBlock()->GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(mat->GetFloat("_Glossiness"), 0.5f) << "the shared material is untouched";

    // Handing over an empty block removes the renderer's own one, so box a is back on the plain
    // shared material before the next check.
    readBack.Clear();
    a->SetPropertyBlock(readBack);
    EXPECT_FALSE(a->HasPropertyBlock());
    // GetMaterial gives b a copy of its own and makes it b's shared material from then on. The
    // blue therefore never reaches mat, which box a still draws with, and the second call comes
    // from the differing materials alone.
    b->GetMaterial()->SetMainColor(Color(0, 0, 1, 1));
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 2) << "an own material copy leaves the shared batch";
    EXPECT_EQ(mat->GetMainColor(), Color::White());
    EXPECT_NE(b->GetSharedMaterial(), mat);
}

TEST_F(RenderApi, StaticBatchCopiesThatAreBackToBackDrawInOneCall) {
    Camera* cam = AddCamera({4, 2, -12}, {4, 0, 0});
    auto mat = Lit(Color::White());
    std::vector<MeshRenderer*> copies = AddStaticBatch(5, mat);
    const Mesh* mesh = copies[0]->GetComponent<MeshFilter>()->GetSharedMesh().get();
    ASSERT_EQ(mesh->SubMeshCount(), 5);
    // Hidden copies go on layer 9, culled by distance.
    cam->layerCullDistances[9] = 1;
    // Draws are listed as runs of neighbouring visible sub-meshes. Hiding copy 2 leaves 0-1 and
    // 3-4, written {0, 2} and {3, 2}; hiding 1 and 3 leaves three runs of one.
    struct Case {
        const char* name;
        std::vector<int> hidden;
        std::vector<std::pair<int, int>> draws;  // first sub-mesh, count
    };
    const Case cases[] = {
        {"all visible", {}, {{0, 5}}},
        {"middle culled", {2}, {{0, 2}, {3, 2}}},
        {"ends culled", {0, 4}, {{1, 3}}},
        {"every other culled", {1, 3}, {{0, 1}, {2, 1}, {4, 1}}},
        {"none visible", {0, 1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        // Every copy goes back to layer 0 first, or the hidden ones of the previous case would
        // stay hidden in this one.
        for (int k = 0; k < 5; ++k) copies[k]->GetGameObject().SetLayer(0);
        for (int k : c.hidden) copies[k]->GetGameObject().SetLayer(9);
        StepFrames(1);
        const RenderStats& s = render->LastFrameStats();
        EXPECT_EQ(s.drawCalls, static_cast<int>(c.draws.size())) << c.name;
        // The statistics count visible copies even when they share a call. With the ends culled
        // there is one draw call, but three instances and 36 triangles.
        EXPECT_EQ(s.instances, 5 - static_cast<int>(c.hidden.size())) << c.name;
        EXPECT_EQ(s.triangles, (5 - static_cast<int64_t>(c.hidden.size())) * 12) << c.name;
        EXPECT_EQ(s.culledRenderers, static_cast<int>(c.hidden.size())) << c.name;
        std::vector<std::pair<int, int>> drawn;
        // The list holds the last frame's draws only, so each case can be compared as a whole. A
        // merged draw keeps an instance count of 1 and widens its sub-mesh range instead.
        for (const auto& d : Null().Draws()) {
            EXPECT_EQ(d.mesh, mesh);
            EXPECT_EQ(d.instances, 1);
            drawn.push_back({d.subMesh, d.subMeshCount});
        }
        EXPECT_EQ(drawn, c.draws) << c.name;
    }

    // A copy with its own material or property block breaks the run; merging can be switched off.
    for (auto* r : copies) r->GetGameObject().SetLayer(0);
    // Called for its side effect: copy 1 gets a material of its own and can no longer join its
    // neighbours.
    copies[1]->GetMaterial();
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 3) << "0 | 1 | 2-4";
    // With the shared material back, copy 1 joins copy 0 again, so the next split can only come
    // from the block on copy 2. Even a colour-only block splits here, unlike with instanced boxes.
    copies[1]->SetSharedMaterial(mat);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0, 1));
    copies[2]->SetPropertyBlock(block);
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 3) << "0-1 | 2 | 3-4";
    render->staticBatchMerging = false;
    StepFrames(1);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 5);
}

TEST_F(RenderApi, CullingMaskLayerDistancesFrustumAndEnableFlag) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
    auto mat = Lit(Color::White());
    MeshRenderer* onDefault = AddBox({0, 0, 0}, mat);
    MeshRenderer* onLayer8 = AddBox({1, 0, 0}, mat);
    onLayer8->GetGameObject().SetLayer(8);
    MeshRenderer* behind = AddBox({0, 0, -20}, mat);
    // This box stands 70 units from the camera. It is visible in the first frame because layer 9
    // has no cull distance yet, and drops out once the limit is 50.
    MeshRenderer* far = AddBox({0, 0, 60}, mat);
    far->GetGameObject().SetLayer(9);

    StepFrames(1);
    EXPECT_TRUE(onDefault->IsVisible());
    EXPECT_TRUE(onLayer8->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_TRUE(far->IsVisible());

    // Clearing bit 8 hides layer 8 alone; the other layers keep their bits.
    cam->cullingMask = ~(1u << 8);
    cam->layerCullDistances[9] = 50;
    StepFrames(1);
    EXPECT_TRUE(onDefault->IsVisible());
    EXPECT_FALSE(onLayer8->IsVisible());
    EXPECT_FALSE(far->IsVisible());

    // The other three are already out by mask, frustum and distance, so disabling this one must
    // bring the visible count to zero.
    onDefault->SetEnabled(false);
    StepFrames(1);
    EXPECT_FALSE(onDefault->IsVisible());
    EXPECT_EQ(render->LastFrameStats().visibleRenderers, 0);
}

TEST_F(RenderApi, CamerasDrawInDepthOrderAndDisabledOnesOnlyByHand) {
    // The camera with the higher depth is created first, so drawing in creation order would fail
    // the checks below. The views are told apart by their clear flags.
    Camera* second = AddCamera({0, 0, -10}, {0, 0, 0}, "Untagged");
    second->depth = 5;
    second->clearFlags = CameraClearFlags::Depth;
    Camera* first = AddCamera({0, 0, -10}, {0, 0, 0});
    first->depth = -1;
    Camera* manual = AddCamera({0, 0, -10}, {0, 0, 0}, "Untagged");
    manual->SetEnabled(false);
    StepFrames(1);
    ASSERT_EQ(Null().Views().size(), 2u);
    EXPECT_EQ(Null().Views()[0].clearFlags, first->clearFlags);
    EXPECT_EQ(Null().Views()[1].clearFlags, CameraClearFlags::Depth);

    manual->clearFlags = CameraClearFlags::SolidColor;
    manual->backgroundColor = Color(0, 1, 0, 1);
    manual->targetTexture = std::make_shared<RenderTexture>(16, 8);
    // Render draws at once, without a frame step, and adds its view after the two from the last
    // frame. That is why it is found at index 2.
    manual->Render();
    ASSERT_EQ(Null().Views().size(), 3u);
    EXPECT_EQ(Null().Views()[2].target, manual->targetTexture.get());
    EXPECT_EQ(manual->PixelWidth(), 16);
    // The image starts at 1 by 1 and takes the size of the target when the pixels are read. The
    // scene is empty, so the pixel holds just the green background.
    Texture2D image(1, 1);
    ASSERT_TRUE(manual->targetTexture->ReadPixels(image));
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.GetPixel32(3, 3), (Color32{0, 255, 0, 255}));
}

TEST_F(RenderApi, MainCameraIsFoundByTagAndAgainOnceDestroyed) {
    EXPECT_EQ(Camera::Main(), nullptr);
    AddCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
    Camera* a = AddCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Camera::Main(), a);
    Camera* b = AddCamera({0, 0, 0}, {0, 0, 1});
    // Which camera wins while both carry the tag is left unchecked; the frame step comes before
    // Main is asked again. Disabling b needs no step, and the untagged camera never stands in.
    World::Destroy(&a->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderApi, ViewportWorldAndRayRoundTrips) {
    // rect is x, y, width and height as fractions of the screen, so {0.5, 0, 0.5, 1} is the right
    // half.
    struct Case {
        bool ortho;
        glm::vec3 pos, target;
        glm::vec4 rect;
    };
    const Case cases[] = {
        {false, {0, 2, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        {false, {5, 7, 3}, {-2, 0, 9}, {0.25f, 0.1f, 0.5f, 0.6f}},
        {true, {0, 10, 0}, {0, 0, 0.001f}, {0, 0, 1, 1}},
        {true, {3, 1, -4}, {0, 1, 0}, {0.5f, 0, 0.5f, 1}},
    };
    // x and y are fractions of the camera's viewport and z is the distance in front of the camera,
    // so {1, 0, 0.5} is a near point in the bottom right corner.
    const glm::vec3 points[] = {{0.5f, 0.5f, 5}, {0.1f, 0.9f, 12}, {1, 0, 0.5f}, {0.3f, 0.7f, 300}};
    for (const Case& c : cases) {
        Camera* cam = AddCamera(c.pos, c.target, "Untagged");
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        for (const glm::vec3& v : points) {
            SCOPED_TRACE(::testing::Message()
                         << "ortho " << c.ortho << " point " << v.x << "," << v.y << "," << v.z);
            glm::vec3 w = cam->ViewportToWorldPoint(v);
            glm::vec3 back = cam->WorldToViewportPoint(w);
            EXPECT_NEAR(back.x, v.x, 1e-3f);
            EXPECT_NEAR(back.y, v.y, 1e-3f);
            EXPECT_NEAR(back.z, v.z, 1e-2f);
            glm::vec3 s = cam->WorldToScreenPoint(w);
            glm::vec3 sw = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(sw, w), 0, 1e-2f);

            Ray ray = cam->ViewportPointToRay(v);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            // The ray starts on the near plane and its direction has unit length, so walking the
            // distance to w must end at w. Distance has no sign, so the test points have to lie
            // beyond the near plane.
            glm::vec3 onRay = ray.GetPoint(glm::distance(ray.origin, w));
            // The tolerance grows with depth, as float error does: 0.1 at depth 5 and 6 at depth
            // 300, but never below 0.02.
            EXPECT_NEAR(glm::distance(onRay, w), 0, 2e-2f * std::max(1.0f, v.z));
            glm::vec3 o = cam->WorldToViewportPoint(ray.origin);
            EXPECT_NEAR(o.z, cam->nearClipPlane, 1e-3f) << "rays start on the near plane";
        }
    }
    // Centre of a camera at the origin looking down +Z is straight ahead; +X is to the right.
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 1}, "Untagged");
    EXPECT_NEAR(glm::distance(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, glm::vec3(0, 0, 1)), 0,
                1e-5f);
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 5}).y, 0.5f);
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0) << "behind the camera";
    EXPECT_EQ(cam->PixelWidth(), 640);
}

TEST_F(RenderApi, RenderScaleAndFixedResolutionSetTheScreenTarget) {
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0});
    QualitySettings::SetRenderScale(0.5f);
    EXPECT_EQ(cam->PixelWidth(), 320);
    // A fixed resolution replaces the render scale rather than being scaled by it: the height is
    // 100, not 50. Pixel sizes follow at once, while ReadScreen is asked only after a frame has
    // been drawn.
    render->SetFixedResolution(200, 100);
    EXPECT_EQ(cam->PixelHeight(), 100);
    StepFrames(1);
    Texture2D shot(1, 1);
    ASSERT_TRUE(render->ReadScreen(shot));
    EXPECT_EQ(shot.Width(), 200);
    // Setting the current level again drops the 0.5 render scale, which is global and would
    // otherwise reach later tests. A fixed size of 0 by 0 then returns the camera to the full 640.
    QualitySettings::SetQualityLevel(QualitySettings::GetQualityLevel());
    render->SetFixedResolution(0, 0);
    EXPECT_EQ(cam->PixelWidth(), 640);
}

TEST(Quality, LevelsClampAndOverridesResetOnChange) {
    const int n = static_cast<int>(QualitySettings::Levels().size());
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), n - 1);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The override is made on level 0 and must be gone after the change to level 3. The expected
    // value is read from the level table, so retuning a level does not break the test.
    QualitySettings::SetPixelLightCount(7);
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::PixelLightCount(), QualitySettings::Levels()[3].pixelLightCount);
    EXPECT_EQ(QualitySettings::Names()[3], "High");
}

TEST_F(RenderApi, MissingMaterialAndMeshStillDrawVisibly) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    ClearLog();
    GameObject* go = CreateObject("Broken");
    auto* f = go->AddComponent<MeshFilter>();
    f->mesh = "meshes/DoesNotExist.json";
    go->AddComponent<MeshRenderer>();
    // Two frames are needed to show that the error is not repeated. The draw list still holds one
    // entry because it covers only the last frame.
    StepFrames(2);
    ASSERT_EQ(Null().Draws().size(), 1u);
    EXPECT_EQ(Null().Draws()[0].material, Renderer::MissingMaterial());
    EXPECT_TRUE(f->GetSharedMesh()->IsPlaceholder());
    EXPECT_EQ(Errors().size(), 1u) << "one line for the missing mesh, not one per frame";
}

}  // namespace
}  // namespace gridtown::testing
