// The shell headless: the screenshot path end to end, events reaching the world, arguments,
// and a clear failure without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/RenderTestScene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using namespace engine;

// Counts the focus and pause callbacks it receives, so a test can see that a window event pushed
// into SDL went through the application and the world down to a component.
class FocusProbe : public Component {
public:
    int focusGained = 0, focusLost = 0, paused = 0;

protected:
    // The conditional picks the counter itself, not its value, so the increment lands in the
    // member.
    void OnApplicationFocus(bool f) override { (f ? focusGained : focusLost)++; }
    // Only calls with true add up; a resume leaves the count as it is.
    void OnApplicationPause(bool p) override { paused += p ? 1 : 0; }
};

class Shell : public WorldFixture {};

TEST_F(Shell, ScreenshotOfTheTestSceneIsALitPicture) {
    RegisterRenderTestScene(World());
    ASSERT_TRUE(World().Scenes().LoadScene(kRenderTestScene));
    AppOptions opt;
    opt.width = 400;
    opt.height = 300;
    opt.frames = 5;
    opt.screenshotPath = ::testing::TempDir() + "gt_shell_shot.png";
    // A picture left by an earlier run would let the read below succeed even if this run wrote
    // nothing.
    std::filesystem::remove(opt.screenshotPath);
    const int code = RunApplication(World(), opt);
    // A machine without OpenGL skips the test; any other failure code still fails it on the next
    // line.
    if (code == kAppExitNoGraphics) GTEST_SKIP() << "no OpenGL path on this machine";
    ASSERT_EQ(code, kAppExitOk);
    int w = 0, h = 0;
    std::vector<Color32> px;
    ASSERT_TRUE(ReadPngFile(opt.screenshotPath, w, h, px));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    std::set<uint32_t> colours;
    // Packs a pixel into one number without its alpha: red 1, green 2, blue 3 gives 0x010203. The
    // set then holds the distinct colours.
    for (const Color32& c : px) colours.insert((c.r << 16) | (c.g << 8) | c.b);
    // A blank or flatly filled picture has only a handful of colours, so passing 200 takes real
    // shading.
    EXPECT_GT(colours.size(), 200u);
    EXPECT_EQ(World().FrameIndex(), 5);
    // The backend went back to null before the context went.
    EXPECT_TRUE(World().GetSystem<RenderSystem>()->Backend().IsNull());
}

TEST_F(Shell, EventsReachListenersAndTheWorld) {
    AppOptions opt;
    opt.width = 64;
    opt.height = 48;
    opt.offscreen = true;
    Application app;
    std::string error;
    if (!app.Open(World(), opt, error)) GTEST_SKIP() << error;
    // The probe has to exist before PumpEvents, which is where the queued events are handed out.
    auto* probe = CreateObject("Probe")->AddComponent<FocusProbe>();
    int seen = 0;
    // Other event types SDL may queue are left out, so they cannot disturb the count checked at
    // the end.
    int token = app.AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT) ++seen;
    });
    // SDL_PushEvent copies the event into its queue, so one struct can be changed and pushed three
    // times.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    app.PumpEvents();
    EXPECT_EQ(probe->focusLost, 1);
    EXPECT_EQ(probe->focusGained, 1);
    EXPECT_EQ(probe->paused, 1);
    EXPECT_FALSE(World().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit is already queued but not yet pumped. It must therefore still reach the world while
    // the removed listener stays at its three window events.
    app.RemoveEventListener(token);
    app.PumpEvents();
    EXPECT_TRUE(World().QuitRequested());
    EXPECT_EQ(seen, 3) << "the removed listener missed the quit";
    EXPECT_EQ(app.Run(), kAppExitOk) << "a quit before the first frame ends the loop at once";
    EXPECT_EQ(World().FrameIndex(), 0);
}

TEST_F(Shell, HeadlessRunsTheNullRendererWithoutSdl) {
    AppOptions opt;
    opt.headless = true;
    opt.frames = 3;
    opt.width = 320;
    opt.height = 200;
    EXPECT_EQ(RunApplication(World(), opt), kAppExitOk);
    EXPECT_EQ(World().FrameIndex(), 3);
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_TRUE(World().GetSystem<RenderSystem>()->Backend().IsNull());
}

TEST_F(Shell, NoGLGivesAClearErrorAndExitCode) {
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    // Afterwards the pointer serves only to tell "was set" from "was unset".
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    // SDL's dummy video driver offers no OpenGL, so the run fails the same way on machines that do
    // have it.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppOptions opt;
    opt.screenshotPath = ::testing::TempDir() + "never.png";
    EXPECT_EQ(RunApplication(World(), opt), kAppExitNoGraphics);
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(Logged("cannot render")) << "one clear line says why";
    EXPECT_TRUE(World().GetSystem<RenderSystem>()->Backend().IsNull());
    StepFrames(1);  // and the world still runs
}

// ParseAppArguments removes the flags it knows from argv in place and lowers argc to match. In the
// first row seven arguments shrink to three: "g", "--seed" and "3" stay, in that order.
TEST(AppArguments, ShellFlagsAreTakenAndTheRestLeftInOrder) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int width, height;
        bool fullscreen;
        std::string shot;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{"g", "--width", "800", "--seed", "3", "--height", "600"},
         true,
         800,
         600,
         false,
         "",
         {"g", "--seed", "3"}},
        {{"g", "--fullscreen", "--screenshot", "a.png", "--frames", "30"},
         true,
         1280,
         720,
         true,
         "a.png",
         {"g", "--frames", "30"}},
        {{"g", "--width", "0"}, false, 1280, 720, false, "", {}},
        {{"g", "--height"}, false, 1280, 720, false, "", {}},
        {{"g", "--width", "12px"}, false, 1280, 720, false, "", {}},
        {{"g", "--screenshot"}, false, 1280, 720, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // The parser takes writable char pointers, so it works on a copy of the const row. The
        // pointers aim into these strings, which must not be resized or moved while argv is in
        // use.
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        // Ends the array with a null as main's argv does; argc does not count it.
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        AppOptions opt;
        std::string error;
        EXPECT_EQ(ParseAppArguments(argc, argv.data(), opt, error), c.ok) << error;
        // For a refused row only the result and a non-empty message are checked; its other columns
        // are not compared.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(opt.width, c.width);
        EXPECT_EQ(opt.height, c.height);
        EXPECT_EQ(opt.fullscreen, c.fullscreen);
        EXPECT_EQ(opt.screenshotPath, c.shot);
        // Must stop the test on a mismatch, since the loop below indexes rest up to argc.
        ASSERT_EQ(argc, static_cast<int>(c.rest.size()));
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.rest[i]);
    }
}

}  // namespace
}  // namespace gridtown::testing
