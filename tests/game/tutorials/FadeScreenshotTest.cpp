// The camera fade drawn through the real OpenGL backend over a white view.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/CameraFade.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace engine;

class FadeScreenshot : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AppOptions opt;
        opt.width = 160;
        opt.height = 120;
        opt.offscreen = true;
        std::string error;
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // so Close is also called after an Open that failed.
        if (!app.Open(World(), opt, error)) GTEST_SKIP() << "no OpenGL here: " << error;
        render = World().GetSystem<RenderSystem>();
    }
    void TearDown() override {
        app.Close();
        WorldFixture::TearDown();
    }
    Color32 Centre() {
        const std::string path = ::testing::TempDir() + "gt_half_fade.png";
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(path, error)) << error;
        int w = 0, h = 0;
        std::vector<Color32> px;
        EXPECT_TRUE(ReadPngFile(path, w, h, px));
        // Row-major index of the middle pixel: at 160 by 120 it is 60 * 160 + 80 = 9680. An image
        // that could not be read gives a default Color32, so an empty vector is not indexed.
        return px.empty() ? Color32{} : px[static_cast<size_t>(h / 2) * w + w / 2];
    }
    Application app;
    RenderSystem* render = nullptr;
};

}  // namespace

TEST_F(FadeScreenshot, HalfwayThroughUncoveringTheViewIsHalfCovered) {
    GameObject* go = CreateObject("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::White();
    auto* fade = go->AddComponent<CameraFade>();
    // Set before the first frame, so the component starts with the cover already on.
    fade->startFadedOut = true;
    StepFrames(2);
    EXPECT_LE(Centre().r, 3) << "covered from the start";
    fade->FadeInOut(5.0f);
    // Uncovering runs the curve from 0 up: at curve time 0.5 the cover is half opaque.
    while (fade->direction == 0 || fade->time < 0.5f - 1e-4f) StepFrames(1);
    ASSERT_NEAR(fade->alpha, 0.5f, 0.02f);
    StepFrames(1);  // the pass draws the cover as it stands after this frame's advance
    const Color32 c = Centre();
    // The view is white and the cover black, so the brightness left is 255 times the uncovered
    // share: alpha 0.5 gives 127.5. Alpha is read after the extra frame and so belongs to the same
    // picture as the pixel.
    EXPECT_NEAR(c.r, 255 * (1 - fade->alpha), 10) << int(c.r);
    EXPECT_NEAR(c.g, c.r, 2);
}
