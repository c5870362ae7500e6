// Draws lit primitives through the real OpenGL backend, headless (EGL offscreen), and checks
// the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/platform/Application.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace gridtown::testing {
namespace {

using namespace engine;

class GLRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AppOptions opt;
        opt.width = 320;
        opt.height = 240;
        opt.offscreen = true;
        std::string error;
        // Opening the app also gives the world its render system, which is fetched below. The skip
        // returns from SetUp and keeps the test body from running, but TearDown still runs, so
        // Close is also called on an app that did not open.
        if (!app.Open(World(), opt, error)) {
            // Only where no GL path exists at all.
            GTEST_SKIP() << "no OpenGL here, rendered checks skipped: " << error;
        }
        render = World().GetSystem<RenderSystem>();
    }
    void TearDown() override {
        // The app was opened on this world, so it is closed before the base fixture takes the
        // world down.
        app.Close();
        RenderFixture::TearDown();
    }
    // Five shapes with a material each. The camera aims at the centre of the red cube, which the
    // screenshot test relies on when it samples the middle pixel.
    void BuildLitScene(const Color& background) {
        Camera* cam = AddCamera({0, 3, -8}, {0, 0.5f, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        GameObject* sun = CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->intensity = 1.1f;
        AddBox({0, -0.5f, 0}, Lit({0.4f, 0.6f, 0.3f}), PrimitiveType::Plane);
        AddBox({0, 0.5f, 0}, Lit({0.9f, 0.2f, 0.15f}), PrimitiveType::Cube);
        AddBox({-2, 0.5f, 1}, Lit({0.2f, 0.4f, 0.9f}), PrimitiveType::Sphere);
        AddBox({2, 1, 1}, Lit({0.9f, 0.8f, 0.2f}), PrimitiveType::Capsule);
        AddBox({0, 0.5f, 3}, Lit({0.7f, 0.3f, 0.8f}), PrimitiveType::Cylinder);
    }
    Application app;
    RenderSystem* render = nullptr;
};

TEST_F(GLRender, LitSceneScreenshotIsNotBlank) {
    const Color clear(0.05f, 0.05f, 0.1f, 1);
    BuildLitScene(clear);
    StepFrames(3);
    const std::string path = ::testing::TempDir() + "gt_render_smoke.png";
    std::string error;
    ASSERT_TRUE(render->SaveScreenshot(path, error)) << error;

    int w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(ReadPngFile(path, w, h, px));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const Color32 bg = Color32::From(clear);
    // Pixels lie row by row: for 320 by 240 this is 120 * 320 + 160 = 38560.
    const Color32 centre = px[static_cast<size_t>(h / 2) * w + w / 2];
    // Adds up the differences of the three colour channels; a total up to 12 passes as the same
    // colour, which absorbs rounding.
    auto differs = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
    };
    EXPECT_TRUE(differs(centre, bg)) << "the centre shows the red cube, not the clear colour";
    EXPECT_GT(centre.r, centre.g) << "and it is red";
    std::set<uint32_t> colours;
    size_t notBackground = 0;
    for (const Color32& c : px) {
        // Packs red, green and blue into one number and leaves alpha out, so the set counts
        // visible colours.
        colours.insert((c.r << 16) | (c.g << 8) | c.b);
        if (differs(c, bg)) ++notBackground;
    }
    EXPECT_GT(colours.size(), 50u) << "shading gives many colours";
    // A fifth of the 76,800 pixels is 15,360, so a few stray pixels are not enough.
    EXPECT_GT(notBackground, px.size() / 5);
    // The shapes share neither mesh nor material, so they cannot be drawn together.
    EXPECT_EQ(render->LastFrameStats().drawCalls, 5);
}

TEST_F(GLRender, StaticBatchRunsDrawTheirOwnCopiesOnly) {
    Camera* cam = AddCamera({2, 0, -7}, {2, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    // Objects on layer 9 are culled beyond 1 unit. The camera is 7 units from the middle copy, so
    // moving it to that layer hides it.
    cam->layerCullDistances[9] = 1;
    auto white = std::make_shared<Material>(Shader::Find("Gridtown/Unlit"));
    white->SetMainColor(Color::White());
    std::vector<MeshRenderer*> copies = AddStaticBatch(3, white);
    // The copies are expected at x = 0, 2 and 4. Projects the centre of one onto the screen and
    // reads that pixel: white on a black background makes the red channel enough to decide.
    auto lit = [&](int copy) {
        const glm::vec3 p = cam->WorldToScreenPoint(glm::vec3(2.0f * copy, 0, 0));
        Texture2D shot(1, 1);
        EXPECT_TRUE(render->ReadScreen(shot));
        return shot.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)).r > 128;
    };
    StepFrames(2);
    EXPECT_EQ(render->LastFrameStats().drawCalls, 1);
    EXPECT_TRUE(lit(0) && lit(1) && lit(2));
    copies[1]->GetGameObject().SetLayer(9);
    StepFrames(1);
    // The copies shared one draw as a continuous run. Leaving out the middle one splits it into
    // two ranges, hence two draws.
    EXPECT_EQ(render->LastFrameStats().drawCalls, 2);
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1)) << "the culled middle copy is not drawn";
    EXPECT_TRUE(lit(2));
}

TEST_F(GLRender, SkyboxTargetTexturesReadBackAndBlit) {
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 1});
    cam->clearFlags = CameraClearFlags::Skybox;
    auto rt = std::make_shared<RenderTexture>(32, 16);
    // With a target set, the camera draws into this texture, whose pixels are then read back.
    cam->targetTexture = rt;
    StepFrames(1);
    Texture2D img(1, 1);
    ASSERT_TRUE(rt->ReadPixels(img));
    ASSERT_EQ(img.Width(), 32);
    // Rows count from the bottom, so row 15 of 16 is the top one.
    const Color32 top = img.GetPixel32(16, 15), bottom = img.GetPixel32(16, 0);
    const Color32 sky = Color32::From(RenderSettings::Get().skyTop);
    EXPECT_GT(top.b, bottom.b) << "the sky gradient runs blue at the top";
    // The tolerance is wide because the camera looks level: the top row sees the sky below its
    // highest point, where the gradient has not fully reached skyTop.
    EXPECT_NEAR(top.b, sky.b, 60);

    // A unlit material tints the blit.
    auto tint = std::make_shared<Material>(Shader::Find("Gridtown/Unlit"));
    tint->SetMainColor(Color(1, 0, 0, 1));
    auto dst = RenderTexture::GetTemporary(8, 8);
    auto white = Texture2D::White();
    Graphics::Blit(white.get(), dst.get(), tint.get());
    ASSERT_TRUE(dst->ReadPixels(img));
    EXPECT_EQ(img.GetPixel32(4, 4), (Color32{255, 0, 0, 255}));
    // Without a material the blit is a plain copy, and it must replace the red left by the
    // previous one.
    Graphics::Blit(white.get(), dst.get());
    ASSERT_TRUE(dst->ReadPixels(img));
    EXPECT_EQ(img.GetPixel32(4, 4), (Color32{255, 255, 255, 255}));
    // Released after the last read, since the pool may give the texture to the next caller.
    RenderTexture::ReleaseTemporary(dst);
}

TEST_F(GLRender, InstancedBoxesAndTexturesAndMissingMediaDraw) {
    Camera* cam = AddCamera({0, 20, -30}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto mat = Lit(Color::White());
    mat->SetMainTexture(Texture2D::Load("textures/Checker.png"));
    GameObject* sun = CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({60, 20, 0});
    sun->AddComponent<Light>();
    // Ten rows of twenty. The integer division picks the row: i = 45 gives x = 5 - 10 = -5 and z =
    // 2 * 1.5 - 5 = -2.
    for (int i = 0; i < 200; ++i) AddBox({(i % 20) - 10.0f, 0, (i / 20) * 1.5f - 5}, mat);
    auto broken = Lit(Color::White());
    broken->SetMainTexture(Texture2D::Load("textures/Missing.png"));
    AddBox({0, 4, 0}, broken);
    StepFrames(2);
    // The 200 boxes share mesh and material and go out as one instanced draw; the box with the
    // missing texture has its own material and adds the second.
    EXPECT_EQ(render->LastFrameStats().drawCalls, 2);
    EXPECT_EQ(render->LastFrameStats().instances, 201);
    Texture2D shot(1, 1);
    ASSERT_TRUE(render->ReadScreen(shot));
    // Written for a person to look at; no check depends on it.
    WritePngFile(::testing::TempDir() + "gt_render_instanced.png", shot.Width(), shot.Height(),
                 shot.GetPixels32());
    // Counts pixels with strong red and blue and green below a third of red: (200, 60, 200)
    // counts, since 180 is less than 200, while a lit grey or white pixel does not.
    int magenta = 0;
    for (const Color32& c : shot.GetPixels32())
        if (c.r > 100 && c.b > 100 && c.g * 3 < c.r) ++magenta;
    EXPECT_GT(magenta, 10) << "the missing texture shows as the magenta checker";
}

}  // namespace
}  // namespace gridtown::testing
