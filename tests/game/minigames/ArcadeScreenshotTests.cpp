// Each arcade cabinet's first frame drawn through the real OpenGL backend: the game's own camera
// fills the view with its field, not a blank clear colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

// Needs a working OpenGL context, so SetUp skips the test where none can be opened.
class ArcadeScreenshot : public WorldFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::AppOptions opt;
        opt.width = 320;
        opt.height = 180;
        opt.offscreen = true;
        std::string error;
        if (!app.Open(World(), opt, error)) GTEST_SKIP() << "no OpenGL here: " << error;
        render = World().GetSystem<engine::RenderSystem>();
        host = CreateObject("Host")->AddComponent<PayHost>();
        host->miniGameLibrary =
            engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
    }
    // Closes the application while the world it was opened on still exists. This also runs after a
    // skip, when Open has failed.
    void TearDown() override {
        app.Close();
        WorldFixture::TearDown();
    }
    engine::Application app;
    engine::RenderSystem* render = nullptr;
    PayHost* host = nullptr;
};

TEST_P(ArcadeScreenshot, TheFirstFrameShowsTheGame) {
    ASSERT_NE(host->miniGameLibrary, nullptr);
    host->CreateMiniGame(GetParam(), nullptr);
    ASSERT_NE(host->CurrentGame(), nullptr);
    StepFrames(1);
    // The cabinet's id is part of the name, so the three runs write separate pictures.
    const std::string path = ::testing::TempDir() + "gt_arcade_" + GetParam() + ".png";
    std::string error;
    ASSERT_TRUE(render->SaveScreenshot(path, error)) << error;
    int w = 0, h = 0;
    std::vector<engine::Color32> px;
    ASSERT_TRUE(engine::ReadPngFile(path, w, h, px));
    ASSERT_EQ(px.size(), size_t(w) * h);
    std::map<uint32_t, size_t> colours;
    // Packs red, green and blue into one key and leaves alpha out: (255, 128, 0) becomes 0xFF8000.
    // Pixels that differ in alpha alone count as one colour.
    for (const engine::Color32& c : px) ++colours[uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b];
    size_t commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    // The field, the player and the scenery: more than a clear colour with a speck on it.
    EXPECT_GE(colours.size(), 3u) << GetParam();
    // At the requested 320 by 180 there are 57600 pixels, so the commonest colour has to cover
    // fewer than 55872. The count of colours alone would pass with two stray pixels on a blank
    // view.
    EXPECT_LT(double(commonest) / double(px.size()), 0.97) << GetParam() << ": one colour fills the view";
}

// The values are mini-game ids, passed unchanged to CreateMiniGame.
INSTANTIATE_TEST_SUITE_P(Cabinets, ArcadeScreenshot,
                         ::testing::Values("plane_shooter", "flappy_game", "brick_breaker"));

}  // namespace
}  // namespace gridtown::testing
