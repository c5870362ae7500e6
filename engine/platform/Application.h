#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {

class World;

struct AppOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // No window, no GL: the null renderer (--headless).
    bool headless = false;
    // GL without a visible window: the SDL offscreen driver (EGL) when there is no display, else
    // a hidden window. Implied by a screenshot path.
    bool offscreen = false;
    std::string title = "Gridtown";
    // Frames to run; -1 runs until quit.
    int64_t frames = -1;
    // Renders frame `frames` (the first frame when frames < 1) and writes it as PNG, then stops.
    std::string screenshotPath;
    // Frames per second the loop paces to when vsync does not; <= 0 runs unpaced. -1 reads
    // Time::TargetFrameRate each frame.
    int targetFrameRate = -1;
};

// Process exit codes of RunApplication.
enum AppExitCode { kAppExitOk = 0, kAppExitNoGraphics = 3, kAppExitScreenshotFailed = 4 };

// The SDL2 shell: window and OpenGL 3.3 core context (epoxy), the render system of the world,
// events (quit -> World::RequestQuit, focus -> NotifyFocus, minimise/restore -> NotifyPause,
// resize -> Screen size, keys/mouse/touch -> Input), presenting and frame pacing.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Opens the window (or offscreen context, or nothing when headless) and installs a render
    // system in the world: GL when a context came up, null otherwise. False with the reason
    // when GL was needed and could not be had; the world then has a null render system.
    bool Open(World& world, const AppOptions& options, std::string& error);
    // Frees the GL objects (the render system falls back to the null backend) and the window.
    void Close();
    bool HasGL() const;
    bool HasWindow() const;
    const AppOptions& Options() const;

    // Handles the pending SDL events; each is also given to the listeners first.
    void PumpEvents();
    // Shows the screen target in the window and swaps.
    void Present();

    // Every SDL event, before the shell handles it. Returns a token for RemoveEventListener.
    int AddEventListener(std::function<void(const SDL_Event&)> listener);
    void RemoveEventListener(int token);

    int WindowWidth() const;
    int WindowHeight() const;
    void SetTitle(const std::string& title);
    void SetVSync(bool on);
    void SetFullScreen(bool on);

    // The frame loop: events, World::Step (the measured frame time; fixed 1/fps steps when
    // offscreen), present, pacing, the screenshot. Runs perFrame after each step. Ends on quit,
    // after options.frames, or after the screenshot; calls World::NotifyQuit once at the end.
    // Returns an AppExitCode.
    int Run(const std::function<void(int64_t frame)>& perFrame = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Open + Run + Close for main(): logs why and returns kAppExitNoGraphics when GL was needed and
// is missing.
int RunApplication(World& world, const AppOptions& options,
                   const std::function<void(int64_t frame)>& perFrame = {});

// Parses the shell's own arguments (--width N, --height N, --fullscreen, --windowed, --no-vsync,
// --screenshot FILE, --headless, --frames N) into options and leaves the rest in place. False with
// a message on a bad value.
bool ParseAppArguments(int& argc, char** argv, AppOptions& options, std::string& error);

}  // namespace engine
