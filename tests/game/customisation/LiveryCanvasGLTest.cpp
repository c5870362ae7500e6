// The sticker canvas drawn through the real OpenGL backend (offscreen, llvmpipe) and read back,
// against the CPU composite the headless game saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/customisation/livery/CarTexturePainter.h"
#include "tests/support/WorldFixture.h"

namespace {

// Opens a real 64 by 64 offscreen context over the test world. The canvas has its own render
// texture, so its size does not depend on this one.
class LiveryCanvasGL : public gridtown::testing::WorldFixture {
protected:
    engine::Application app;
    void SetUp() override {
        WorldFixture::SetUp();
        engine::AppOptions opt;
        opt.width = 64;
        opt.height = 64;
        opt.offscreen = true;
        std::string error;
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so Close is
        // also called on an application that failed to open.
        if (!app.Open(World(), opt, error)) GTEST_SKIP() << "no OpenGL here: " << error;
    }
    void TearDown() override {
        // The application was opened on this world, so it is closed before the fixture takes the
        // world down.
        app.Close();
        WorldFixture::TearDown();
    }
};

TEST_F(LiveryCanvasGL, TheReadBackCanvasMatchesTheCpuComposite) {
    const int size = CarTexturePainter::kCanvasSize;
    auto canvas = std::make_shared<engine::RenderTexture>(size, size, 0);
    canvas->Create();
    engine::GameObject* camGo = CreateObject("CanvasCamera");
    camGo->GetTransform().SetPosition({0, 0, -1});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the visible height, so the view is one unit tall and the quad fills the whole canvas.
    cam->orthographicSize = 0.5f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 2;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::White();
    cam->targetTexture = canvas;

    // A smooth livery, so texel filtering barely matters.
    auto livery = std::make_shared<engine::Texture2D>(256, 256, engine::TextureFormat::RGB24);
    // Red rises with x from 0 to 255 and green falls with y from 255 to 128, so a flipped or
    // shifted axis changes the colours.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) livery->SetPixel32(x, y, {uint8_t(x), uint8_t(255 - y / 2), 180, 255});
    livery->Apply();
    auto baseMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Gridtown/Unlit"));
    engine::GameObject* base = CreateObject("Base");
    base->GetTransform().SetPosition({0, 0, 0.01f});
    base->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::GetPrimitive(engine::PrimitiveType::Quad));
    base->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(baseMaterial);

    auto sticker = std::make_shared<engine::Texture2D>(64, 64);
    // A checkerboard of 16-texel squares, opaque red where the square indices add up to an odd
    // number: (20, 5) gives 1 + 0 and is red, (5, 5) is transparent. Both blending and cut-outs
    // are covered.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            sticker->SetPixel32(x, y, (x / 16 + y / 16) % 2 ? engine::Color32{200, 30, 30, 255} : engine::Color32{0, 0, 0, 0});
    sticker->Apply();
    engine::GameObject* container = CreateObject("BrushContainer");
    engine::GameObject* cursor = CreateObject("Cursor");
    cursor->GetTransform().SetParent(&container->GetTransform(), false);
    auto* sprite = cursor->AddComponent<engine::SpriteRenderer>();

    auto* painter = CreateObject("Painter")->AddComponent<CarTexturePainter>();
    painter->brushCursor = sprite;
    painter->brushContainer = &container->GetTransform();
    painter->canvasCamera = cam;
    // The same material object as on the quad, so the livery the painter shows is what the camera
    // draws.
    painter->baseMaterial = baseMaterial;
    painter->canvasTexture = canvas;
    painter->SetEnabled(false);  // no hit test: the cursor stays where the test puts it
    painter->SetDecal(sticker);
    sprite->color = engine::Color(1, 1, 1, 0.5f);
    painter->ShowLivery(livery);
    // Off centre, rotated and scaled unevenly, so that a mirrored axis, a reversed rotation or
    // swapped scales cannot give a matching picture.
    cursor->GetTransform().SetPosition({0.12f, -0.08f, 0});
    cursor->GetTransform().SetEulerAngles({0, 0, 25});
    cursor->GetTransform().SetLocalScale({0.4f, 0.6f, 1});
    // The camera draws into the canvas while frames run, so the read-back has to come after them.
    StepFrames(2);

    engine::Texture2D gpu(size, size);
    ASSERT_TRUE(canvas->ReadPixels(gpu));
    auto cpu = painter->ComposeOnCpu();
    ASSERT_EQ(gpu.Width(), cpu->Width());
    size_t off = 0, stickerTexels = 0;
    double sum = 0;
    // Every second texel in both directions is compared, a quarter of the canvas, and the averages
    // below divide by that number.
    for (int y = 0; y < size; y += 2)
        for (int x = 0; x < size; x += 2) {
            engine::Color32 a = gpu.GetPixel32(x, y), b = cpu->GetPixel32(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            sum += d;
            off += d > 24;
            // Maps a canvas texel back to the 256-texel livery; the middle, x = size / 2, gives
            // 128.
            const engine::Color32 under = livery->GetPixel32(x * 256 / size, y * 256 / size);
            // Adds one where the composite differs from the plain livery by more than 60 over red
            // and green together.
            stickerTexels += std::abs(b.r - under.r) + std::abs(b.g - under.g) > 60;
        }
    const double samples = double(size / 2) * (size / 2);
    // Without this count the two pictures could agree simply because the sticker was missing from
    // both.
    EXPECT_GT(stickerTexels, 1000u) << "the sticker shows in the composite";
    EXPECT_LT(sum / samples, 3.0) << "mean channel difference";
    EXPECT_LT(off / samples, 0.02) << "only edge texels differ much";
}

}  // namespace
