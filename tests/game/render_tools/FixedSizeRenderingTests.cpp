/*
 * Covers rendering into a texture whose short side is fixed while the long side follows the
 * screen's shape, and the settings that choose that size. Two plain tests check the arithmetic and
 * the preset table. The fixture tests then follow a value from SettingManager through the static
 * hooks of RenderSetting to CustomRenderingFixedSize, which rebuilds its texture and hands it to
 * its cameras. Changes are applied in a later frame, so the tests step frames between setting a
 * value and reading it. The last test covers a separate component that sets cull distances per
 * layer.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/framework/SettingManager.h"
#include "game/render_tools/CameraCullingDistanceSettings.h"
#include "game/render_tools/CustomRenderingFixedSize.h"
#include "game/render_tools/RenderSetting.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

// The short side becomes m and the long side is scaled by the same ratio, dropping the fraction.
// For 2400x1080 and 480 that is 2400 * 480 / 1080 = 1066.67, so 1066. In portrait the roles swap:
// 2400 * 720 / 1080 = 1600 is the height.
TEST(FixedSizeMaths, TextureSizeKeepsTheShortSide) {
    struct Case {
        int m, w, h, tw, th;
    };
    const Case cases[] = {
        {480, 2400, 1080, 1066, 480},  // landscape, truncated
        {720, 1080, 2400, 720, 1600},  // portrait
        {480, 1000, 1000, 480, 480},   // square
        {360, 1280, 720, 640, 360},
    };
    for (const Case& c : cases) {
        int tw = 0, th = 0;
        CustomRenderingFixedSize::TextureSize(c.m, c.w, c.h, tw, th);
        EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
    }
}

TEST(FixedSizeMaths, PresetTable) {
    struct Case {
        int type;
        bool known;
        int size, fps;
    };
    // Types outside 0 to 2 return false, and size and fps are still 0 afterwards, so a caller has
    // to check the result before using them.
    const Case cases[] = {
        {2, true, 720, 60}, {1, true, 480, 30}, {0, true, 360, 30}, {3, false, 0, 0}, {-1, false, 0, 0}};
    for (const Case& c : cases) {
        int size = 0, fps = 0;
        EXPECT_EQ(RenderSetting::PresetFor(c.type, size, fps), c.known) << c.type;
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(fps, c.fps);
    }
}

class FixedSizeFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Later expectations rest on this screen: a short side of 720 gives a width of 1600, and
        // 480 gives 1066.
        engine::Screen::SetSize(2400, 1080);
    }
    // The hooks are static and outlive the world, so they are reset here. A handler left in place
    // would leak one test's resolution into the next.
    void TearDown() override {
        RenderSetting::CurrentRenderResolutionType = nullptr;
        RenderSetting::OnRenderResolutionChanged.Clear();
        WorldFixture::TearDown();
    }
    engine::Camera* MakeCamera(const std::string& name) {
        return CreateObject(name)->AddComponent<engine::Camera>();
    }
    CustomRenderingFixedSize* MakeFixed(engine::Camera* preset) {
        // The batch stays open until the function returns, so the material, default size and
        // preset camera are all filled in while it is still active.
        engine::CreationBatch batch(World());
        auto* go = CreateObject("FixedSize");
        fixed = go->AddComponent<CustomRenderingFixedSize>();
        fixed->mat = std::make_shared<engine::Material>();
        fixed->defaultMinSize = 720;
        // Passing null leaves the preset list empty, which lets a test start with no cameras.
        if (preset) fixed->presetCameras.emplace_back(preset);
        return fixed;
    }
    CustomRenderingFixedSize* fixed = nullptr;
};

TEST_F(FixedSizeFixture, StartBuildsTheTextureForPresetCamerasAndTheOutputCamera) {
    auto* main = MakeCamera("Main");
    MakeFixed(main);
    StepFrames(1);
    ASSERT_TRUE(fixed->TargetTexture());
    EXPECT_EQ(fixed->TargetTexture()->Width(), 1600);
    EXPECT_EQ(fixed->TargetTexture()->Height(), 720);
    EXPECT_EQ(main->targetTexture, fixed->TargetTexture());
    EXPECT_EQ(fixed->mat->GetMainTexture(), fixed->TargetTexture());
    engine::Camera* out = fixed->OutputCamera();
    ASSERT_TRUE(out);
    // The output camera draws no layers, clears nothing and has no target texture, so it adds no
    // scene content of its own and is not redirected into the texture it accompanies.
    EXPECT_EQ(out->cullingMask, 0u);
    EXPECT_EQ(out->depth, 99);
    EXPECT_EQ(out->clearFlags, engine::CameraClearFlags::Nothing);
    EXPECT_FALSE(out->targetTexture);
}

TEST_F(FixedSizeFixture, OneRebuildPerFrameWithTheLastValue) {
    auto* main = MakeCamera("Main");
    MakeFixed(main);
    StepFrames(1);
    const int before = fixed->RebuildCount();
    fixed->SetTargetMinSize(360);
    // This replaces the pending 360 before any frame runs, so one rebuild happens and it uses 480.
    fixed->SetTargetMinSize(480);
    StepFrames(1);
    EXPECT_EQ(fixed->RebuildCount(), before + 1);
    EXPECT_EQ(fixed->TargetTexture()->Height(), 480);
    EXPECT_EQ(fixed->TargetTexture()->Width(), 1066);
    EXPECT_EQ(main->targetTexture, fixed->TargetTexture());
    // Asking for the size already in use must not cause another rebuild, even after two frames.
    fixed->SetTargetMinSize(480);
    StepFrames(2);
    EXPECT_EQ(fixed->RebuildCount(), before + 1);
}

TEST_F(FixedSizeFixture, CameraSetRules) {
    auto* main = MakeCamera("Main");
    auto* stranger = MakeCamera("Stranger");
    auto own = std::make_shared<engine::RenderTexture>(64, 64);
    // The stranger has its own texture, so the test can tell whether removing a camera that was
    // never added touches its target.
    stranger->targetTexture = own;
    MakeFixed(nullptr);
    StepFrames(1);
    fixed->AddCustomCamera(main);
    // The second add must be ignored, so that a single removal is enough to bring the count back
    // to 0.
    fixed->AddCustomCamera(main);
    EXPECT_EQ(fixed->CameraCount(), 1u);
    fixed->RemoveCustomCamera(stranger);
    EXPECT_EQ(stranger->targetTexture, own);
    fixed->RemoveCustomCamera(main);
    // Removing a member clears its target, so it no longer draws into the shared texture.
    EXPECT_FALSE(main->targetTexture);
    EXPECT_EQ(fixed->CameraCount(), 0u);
}

TEST_F(FixedSizeFixture, CamerasDestroyedWithoutRemovalAreDroppedBeforeARebuild) {
    auto* kept = MakeCamera("Kept");
    auto* cutscene = MakeCamera("Cutscene");
    MakeFixed(kept);
    StepFrames(1);
    fixed->AddCustomCamera(cutscene);
    // The camera goes away without RemoveCustomCamera, leaving a dead reference in the set. The
    // rebuild has to drop it before assigning the new texture to the rest.
    engine::World::Destroy(&cutscene->GetGameObject());
    StepFrames(1);
    fixed->SetTargetMinSize(360);
    StepFrames(1);
    EXPECT_EQ(fixed->CameraCount(), 1u);
    EXPECT_EQ(kept->targetTexture, fixed->TargetTexture());
}

TEST_F(FixedSizeFixture, BadSizesKeepTheCurrentTexture) {
    MakeFixed(nullptr);
    StepFrames(1);
    auto texture = fixed->TargetTexture();
    ClearLog();
    // This call bypasses the per-frame delay, so its effect is checked at once: the old texture
    // object stays and one error is logged.
    fixed->InternalSetMinSize(0);
    EXPECT_EQ(fixed->TargetTexture(), texture);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(FixedSizeFixture, RenderSettingAppliesThePresetAFrameAfterStartAndOnEachChange) {
    auto* main = MakeCamera("Main");
    MakeFixed(main);
    fixed->GetGameObject().AddComponent<RenderSetting>();
    // The handler writes type 1 through the reference and, by the comma operator, returns true to
    // say that a value is available.
    RenderSetting::CurrentRenderResolutionType = [](int& type) { return type = 1, true; };
    engine::InstallRender(World());
    StepFrames(1);
    // After the first frame the component's own default of 720 still holds. The preset for type 1,
    // 480 at 30 fps, arrives one frame later.
    EXPECT_EQ(fixed->CurrentMinSize(), 720);
    StepFrames(1);
    EXPECT_EQ(fixed->CurrentMinSize(), 480);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);

    // Type 3 has no preset, so the size chosen earlier must survive the event.
    RenderSetting::OnRenderResolutionChanged.Raise(3);
    StepFrames(1);
    EXPECT_EQ(fixed->CurrentMinSize(), 480);
    RenderSetting::OnRenderResolutionChanged.Raise(2);
    StepFrames(1);
    EXPECT_EQ(fixed->CurrentMinSize(), 720);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(main->targetTexture->Height(), 720);
}

TEST_F(FixedSizeFixture, TheSettingsManagersPresetReachesRenderSettingAFrameAfterStartAndOnEachChange) {
    struct Case {
        const char* stored;  // the saved preset, null for a first run
        int size, fps;
    };
    // The other three fields are set against the resolution type, 0 beside 2 and 2 beside 0, so
    // the expected size and rate can come from RenderResolutionType alone.
    const Case cases[] = {
        {nullptr, 480, 30},  // first run: medium
        {R"({"RenderResolutionType":2,"TrafficDensityType":0,"DistanceViewType":0,"TextureQualityType":0})",
         720, 60},
        {R"({"RenderResolutionType":0,"TrafficDensityType":2,"DistanceViewType":2,"TextureQualityType":2})",
         360, 30},
    };
    for (const Case& c : cases) {
        // The address comparison is false for the first case, whose world the framework has
        // already set up.
        if (&c != cases) {  // a fresh world and preference store per case
            TearDown();
            SetUp();
        }
        if (c.stored) engine::Prefs::SetString("G_Setting", c.stored);
        // No preset uses 15, so reading it back after the first frame proves that nothing has been
        // applied yet.
        engine::Time::SetTargetFrameRate(15);
        auto* main = MakeCamera("Main");
        MakeFixed(main);
        auto* setting = fixed->GetGameObject().AddComponent<RenderSetting>();
        auto* settings = CreateObject("Settings")->AddComponent<SettingManager>();
        engine::InstallRender(World());
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), 720) << "nothing applied before a frame has passed";
        EXPECT_EQ(engine::Time::TargetFrameRate(), 15);
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), c.size);
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.fps);

        settings->SetSetting(SettingType::HIGH);
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), 720);
        EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
        // This goes to 360 at 30 fps straight after 720 at 60, so both values have to change for
        // the checks to pass.
        settings->ApplySetting(SettingPreset::All(0));
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), 360);
        EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
        // The first value is the resolution type, and 3 is unknown. The size stays at 360 although
        // the other three settings are valid.
        settings->ApplySetting({3, 2, 2, 2});
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), 360) << "an unknown resolution type changes nothing";

        // With 360 in force, a listener that was still attached would raise the size to 720 on the
        // HIGH change below.
        engine::World::Destroy(setting);
        StepFrames(1);
        settings->SetSetting(SettingType::HIGH);
        StepFrames(1);
        EXPECT_EQ(fixed->CurrentMinSize(), 360) << "a destroyed RenderSetting no longer follows";
    }
}

TEST_F(FixedSizeFixture, PerLayerCullDistancesLaterElementsWin) {
    auto* camera = MakeCamera("Main");
    auto* settings = camera->GetGameObject().AddComponent<CameraCullingDistanceSettings>();
    // Each pair is a distance and a layer. Layer 8 is given 100 and then 60, so it ends at 60.
    // Layer 32 lies past the last valid index, 31, so it is reported in the log while the
    // remaining entries still apply.
    settings->elements = {{100, 8}, {40, 3}, {60, 8}, {5, 32}};
    StepFrames(1);
    EXPECT_EQ(camera->layerCullDistances[8], 60);
    EXPECT_EQ(camera->layerCullDistances[3], 40);
    // A layer that no element names keeps its distance of 0.
    EXPECT_EQ(camera->layerCullDistances[0], 0);
    EXPECT_TRUE(Logged("Set culling done!"));
    EXPECT_TRUE(Logged("layer 32"));
}

}  // namespace
}  // namespace gridtown::testing
