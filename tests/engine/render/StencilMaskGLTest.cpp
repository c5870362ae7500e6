// A stencil mask and an ImageMask through the real OpenGL backend: the ring is drawn only
// outside the mask's round shape.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace gridtown::testing {
namespace {

using namespace engine;

// A white disc on a clear square.
std::shared_ptr<Sprite> Disc(int size) {
    auto tex = std::make_shared<Texture2D>(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance is measured from the pixel's centre, hence the half. For size 64 the
            // radius is 32: pixel (0, 32) lies about 31.5 away and is white, while the corner lies
            // about 44.5 away and stays clear.
            const bool in = std::hypot(x + 0.5f - r, y + 0.5f - r) <= r;
            tex->SetPixel32(x, y, in ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0});
        }
    tex->Apply();
    return Sprite::Create(tex);
}

class StencilGL : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AppOptions opt;
        opt.width = 320;
        opt.height = 240;
        opt.offscreen = true;
        std::string error;
        // Without OpenGL the test is skipped, not failed, and SetUp returns before the UI is
        // installed. TearDown still runs then, so Close is also called on an application that did
        // not open.
        if (!app.Open(World(), opt, error)) GTEST_SKIP() << "no OpenGL here, rendered checks skipped: " << error;
        InstallUi(World());
    }
    void TearDown() override {
        // The application was opened on this world, so it is closed before the base class tears
        // the world down.
        app.Close();
        RenderFixture::TearDown();
    }
    // Only the size is set here; the centring rests on the default anchors and position. A null
    // parent leaves the image where it already hangs.
    Image* Centred(GameObject* parent, Image* img, float size) {
        RectTransform& rt = RectTransform::Of(img->GetGameObject());
        rt.sizeDelta = {size, size};
        if (parent) img->GetTransform().SetParent(&parent->GetTransform(), false);
        return img;
    }
    Application app;
};

TEST_F(StencilGL, TheRingShowsOnlyOutsideTheRoundMask) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    GameObject* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = CreateObject("Button");
    button->GetTransform().SetParent(&canvas->GetTransform(), false);
    Image* face = Centred(nullptr, button->AddComponent<Image>(), 100);
    face->sprite = Disc(64);
    face->color = Color(0, 0, 1, 1);
    button->AddComponent<Mask>()->useStencil = true;
    GameObject* ringObject = CreateObject("Ring");
    ImageMask* ring = ringObject->AddComponent<ImageMask>();
    Centred(button, ring, 160);
    ring->color = Color(1, 0, 0, 1);
    StepFrames(3);

    int w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(detail::ActiveBackend()->ReadPixels(nullptr, w, h, px));
    ASSERT_EQ(w, 320);
    // Offsets are in pixels from the middle of the screen, so at(60, 0) reads column 220 of row
    // 120. They must stay inside the 320 by 240 image, as nothing is clamped.
    auto at = [&](float dx, float dy) {
        return px[static_cast<size_t>(h / 2 + dy) * w + static_cast<size_t>(w / 2 + dx)];
    };
    // The face is 100 wide, so its disc has radius 50, and the ring's square reaches 80 from the
    // centre. The offset 30 is inside the disc, 60 is between the two and 100 is past both. The
    // point (45, 45) is about 64 away: outside the disc but within the face's square, which shows
    // that the mask follows the sprite's shape and not its rect.
    EXPECT_GT(at(0, 0).b, 200) << "the button's face inside the circle";
    EXPECT_LT(at(0, 0).r, 40) << "no ring over the face";
    EXPECT_LT(at(30, 0).r, 40);
    EXPECT_GT(at(60, 0).r, 200) << "the ring just outside the circle";
    EXPECT_GT(at(45, 45).r, 200) << "the square's corner beyond the circle";
    EXPECT_LT(at(100, 0).r, 40) << "nothing past the ring's rect";

    // A second frame draws the same: the shape is wiped after its children.
    StepFrames(1);
    ASSERT_TRUE(detail::ActiveBackend()->ReadPixels(nullptr, w, h, px));
    EXPECT_GT(at(60, 0).r, 200);
    EXPECT_GT(at(0, 0).b, 200);
}

}  // namespace
}  // namespace gridtown::testing
