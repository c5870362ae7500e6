// gridtown: the game. Boots content/scenes/Boot.json and runs frames until quit.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/setup/GameSetup.h"
#include "app/setup/RunStats.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/AppExit.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/dev/DevTools.h"
#include "game/publisher/PublisherServices.h"
#include "game/tutorials/director/TutorialManager.h"

namespace {

using gridtown::Percentile;
using gridtown::StatusMegabytes;

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// RSS once the allocator has handed freed pages back: after a rendered run most of the exit RSS
// is heap the GL driver freed but malloc kept, and how much it keeps varies a lot run to run.
double TrimmedResidentMegabytes() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return StatusMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
    // The shell takes its own options (--width, --height, --fullscreen, --screenshot...) first.
    engine::AppOptions app;
    std::string error;
    if (!engine::ParseAppArguments(argc, argv, app, error)) {
        std::fprintf(stderr, "gridtown: %s\n%s", error.c_str(), gridtown::UsageText());
        return 2;
    }
    gridtown::Options opt;
    if (!gridtown::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "gridtown: %s\n%s", error.c_str(), gridtown::UsageText());
        return 2;
    }
    if (opt.help) {
        std::fputs(gridtown::UsageText(), stdout);
        return 0;
    }
    engine::Log::SetLevel(opt.logLevel);
    DevTools::SetEnabled(opt.devTools);
    TutorialManager::SetDeveloperSkip(opt.skipTutorial);
    if (!opt.dataDir.empty()) engine::SetPersistentDataPath(opt.dataDir);
    if (!opt.contentDir.empty()) engine::ContentDatabase::Get().SetRoot(opt.contentDir);
    if (opt.hasClock) engine::Clock::StartAt(opt.clockStart);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Prefs::Install(engine::PreferenceStore::OpenDefault());
    SelectServices(opt.services);

    int exitCode = 0;
    std::vector<double> frameMs;
    std::vector<double> drawCalls;  // per drawn frame, in a rendered run
    engine::RenderStats lastDrawn;
    engine::CanvasStats lastUi;  // the canvases' share, drawn after the 3D view
    auto wallStart = std::chrono::steady_clock::now();
    double simulated = 0;
    std::string systems;  // ms per frame of each system and component phase (--stats)
    double rssFirstMinute = 0;
    double rssLastPlayed = 0;  // sampled every 600 frames while the world runs
    {
        engine::World world({.seed = opt.seed, .fixedDeltaTime = 0.02f, .headless = opt.headless});
        engine::Time::SetTargetFrameRate(60);
        if (!gridtown::InstallGameSystems(world, opt.traceFile, opt.inputFile)) exitCode = 2;
        world.SetProfiling(opt.stats);

        app.headless = opt.headless;
        app.frames = opt.frames;
        // Runs without a window step a fixed 1/60 s, whatever frame rate the game asks for.
        if (app.headless || !app.screenshotPath.empty()) app.targetFrameRate = 60;
        // The window and renderer come first: the UI draws over the 3D view, after it.
        engine::Application application;
        if (!application.Open(world, app, error)) {
            GT_LOG_ERROR(error << " (a display, EGL or SDL_VIDEODRIVER=offscreen is needed; --headless runs "
                                  "without rendering)");
            exitCode = engine::kAppExitNoGraphics;
        } else if (exitCode == 0) {
            engine::InstallUi(world);
            if (!world.Scenes().LoadScene(opt.bootScene)) {
                std::fprintf(stderr, "gridtown: the boot scene '%s' failed to load; see the log above\n",
                             opt.bootScene.c_str());
                exitCode = 1;
            } else {
                auto last = std::chrono::steady_clock::now();
                exitCode = application.Run([&](int64_t frame) {
                    auto now = std::chrono::steady_clock::now();
                    frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                    last = now;
                    if (engine::RenderSystem* rs = engine::RenderSystem::Current();
                        rs && !rs->Backend().IsNull() && rs->LastRenderedFrame() >= 0) {
                        lastDrawn = rs->LastFrameStats();
                        drawCalls.push_back(lastDrawn.drawCalls);
                        if (engine::CanvasSystem* ui = engine::CanvasSystem::Current()) lastUi = ui->LastFrameStats();
                    }
                    // The soak's baseline: memory once the first minute of play has settled in.
                    if (rssFirstMinute == 0 && engine::Time::UnscaledTime() >= 60.0) rssFirstMinute = StatusMegabytes();
                    if (frame % 600 == 0) rssLastPlayed = StatusMegabytes();
                    if (g_stop) world.RequestQuit();
                });
                simulated = engine::Time::UnscaledTime();
                systems = world.ProfileSummary();
                // The game asked to end with an error (a gameplay scene that failed to load).
                if (engine::RequestedAppExitCode() > exitCode) exitCode = engine::RequestedAppExitCode();
            }
            application.Close();
        }
    }
    // After the world is gone, so whatever its objects stored on the way out is kept.
    if (!engine::Prefs::Current().SaveForQuit()) GT_LOG_ERROR("saving the preferences on exit failed");
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (opt.stats) {
        const double rss = StatusMegabytes(), peak = StatusMegabytes("VmHWM:");
        std::printf("stats: frames=%zu sim_ms_p50=%.3f sim_ms_p99=%.3f realtime_factor=%.2f rss_mb=%.1f "
                    "rss_peak_mb=%.1f rss_trimmed_mb=%.1f rss_1min_mb=%.1f "
                    "rss_played_mb=%.1f\n",
                    frameMs.size(), Percentile(frameMs, 0.5), Percentile(frameMs, 0.99),
                    wall > 0 ? simulated / wall : 0.0, rss, peak, TrimmedResidentMegabytes(), rssFirstMinute,
                    rssLastPlayed);
        if (!systems.empty()) std::printf("systems: %s\n", systems.c_str());
        // A rendered run: sim_ms above is the whole frame; the draw calls are the backend's.
        if (!drawCalls.empty())
            std::printf("render: frame_ms_p50=%.3f frame_ms_p99=%.3f draw_calls_p50=%.0f draw_calls_max=%.0f "
                        "draw_calls_last=%d instances_last=%d triangles_last=%lld visible_last=%d "
                        "culled_last=%d ui_draw_calls_last=%d ui_graphics_last=%d\n",
                        Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), Percentile(drawCalls, 0.5),
                        *std::max_element(drawCalls.begin(), drawCalls.end()), lastDrawn.drawCalls,
                        lastDrawn.instances, static_cast<long long>(lastDrawn.triangles),
                        lastDrawn.visibleRenderers, lastDrawn.culledRenderers, lastUi.drawCalls, lastUi.graphics);
    }
    return exitCode;
}
