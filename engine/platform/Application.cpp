/*
 * Runs the program's outer shell on SDL2: it opens a window or hidden GL context, gives the
 * world's render system a backend, and then drives the frame loop. Open must succeed before Run.
 * Each frame pumps SDL events to listeners, Input and the world, steps the world, and in realtime
 * mode presents and sleeps. Window, context and video state live in Impl, where CreateContext
 * builds them in stages and Destroy takes down whatever exists. Argument parsing fills the
 * AppOptions that decide between headless, offscreen and windowed operation.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#if GRIDTOWN_HAVE_INPUT
#include "engine/input/Input.h"
#include "engine/input/SdlKeyMap.h"
#endif

namespace engine {

namespace {
// Set by Open to the latest opener and cleared only by that object's destructor; Close leaves it
// set.
Application* g_app = nullptr;

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

#if GRIDTOWN_HAVE_INPUT
// Everything but down and up maps to Moved, so callers must pass finger events only, as Forward
// does.
TouchPhase PhaseOf(Uint32 type) {
    if (type == SDL_FINGERDOWN) return TouchPhase::Began;
    if (type == SDL_FINGERUP) return TouchPhase::Ended;
    return TouchPhase::Moved;
}
#endif
}  // namespace

// The window, the context and sdlVideo are filled in one after another, so each one tells Destroy
// how far the setup got.
struct Application::Impl {
    World* world = nullptr;
    AppOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Belongs to the world's systems and is not deleted here; Destroy only takes its backend away.
    RenderSystem* render = nullptr;
    bool sdlVideo = false;
    bool open = false;
    bool cursorLocked = false;
    // Because this starts true, the first PumpEvents with no field focused turns text input off.
    bool textInput = true;  // SDL starts with text input on
    // Tokens count up from 1 and are not reused after a listener is removed.
    int nextToken = 1;
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;

    // Reads the size in pixels, not window units: on a display scaled by 2 a 1280x720 window can
    // give 2560x1440. A zero size is ignored and the last good size stays.
    void UpdateScreenSize() {
        if (!window) return;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w > 0 && h > 0) Screen::SetSize(w, h);
    }

    // Tries the video driver SDL picks and, for offscreen use only, retries with the offscreen
    // driver. The message keeps the first failure, since the retry would overwrite SDL's error
    // text.
    bool InitVideo(bool offscreen, std::string& error) {
        // Without a display an offscreen context comes from SDL's EGL-based offscreen driver; the
        // environment's SDL_VIDEODRIVER still wins.
        if (offscreen && !HaveDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        std::string first = SDL_GetError();
        if (offscreen) {
            // Override priority beats the environment variable too, so the retry reaches the
            // offscreen driver even when SDL_VIDEODRIVER named one that failed.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
        error = "no video device (" + first + ")";
        return false;
    }

    // Works in the order video, window, context. On failure it leaves what was already made in the
    // members, and the caller must run Destroy.
    bool CreateContext(std::string& error) {
        const bool offscreen = options.offscreen || !options.screenshotPath.empty();
        if (!InitVideo(offscreen, error)) return false;
        // Set only after a successful init, so that Destroy balances SDL's subsystem count exactly
        // once.
        sdlVideo = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (offscreen) {
            flags |= SDL_WINDOW_HIDDEN;
        } else {
            if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        // At least one pixel each way, matching the size Open has already given to Screen.
        const int w = std::max(options.width, 1), h = std::max(options.height, 1);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  flags);
        if (!window) {
            error = std::string("no OpenGL window (") + SDL_GetError() + ", video driver " +
                    (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")";
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        // The swap interval applies to the current context, so this has to follow
        // SDL_GL_MakeCurrent.
        if (!offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        // Offscreen the screenshot is the window size asked for, whatever the driver reports.
        if (offscreen)
            Screen::SetSize(w, h);
        else
            UpdateScreenSize();
        Screen::SetFullScreen(options.fullscreen && !offscreen);
        return true;
    }

    // Takes things down in reverse order of creation. Each step checks its own handle, so it also
    // works after a CreateContext that stopped halfway, and the handles are cleared so that a
    // repeat finds nothing to free.
    void Destroy() {
        if (render) {
            // Dropping the backend frees GL objects, which needs their context current and still
            // alive; hence this comes before SDL_GL_DeleteContext.
            if (context && window) SDL_GL_MakeCurrent(window, context);
            render->SetBackend(nullptr);
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlVideo = false;
        if (cursorLocked) SDL_SetRelativeMouseMode(SDL_FALSE);
        cursorLocked = false;
    }

    // Translates one SDL event into Input calls. Positions are converted with the window size in
    // window units, the units SDL uses for mouse events.
    void Forward(const SDL_Event& e) {
#if GRIDTOWN_HAVE_INPUT
        int winW = 1, winH = 1;
        if (window) SDL_GetWindowSize(window, &winW, &winH);
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Key repeat is dropped, so a held key reports one press and one release.
                if (e.key.repeat) return;
                if (KeyCode k = KeyCodeFromSdlScancode(e.key.keysym.scancode); k != KeyCode::None)
                    Input::OnKey(k, e.type == SDL_KEYDOWN);
                return;
            case SDL_TEXTINPUT:
                Input::OnTextInput(e.text.text);
                return;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. Skipping those keeps a finger from
                // counting both as a touch and as the mouse.
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                Input::OnMouseMove(static_cast<float>(e.motion.x),
                                   ScreenYFromSdl(static_cast<float>(e.motion.y), winH),
                                   static_cast<float>(e.motion.xrel),
                                   ScreenDeltaYFromSdl(static_cast<float>(e.motion.yrel)));
                return;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) return;
                // A negative result marks a button with no mapping, which is ignored.
                if (int b = MouseButtonFromSdl(e.button.button); b >= 0)
                    Input::OnMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                return;
            case SDL_MOUSEWHEEL: {
                float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
                // With flipped scrolling SDL reports both axes negated, so a y of -1 becomes 1
                // here and Input sees one convention.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    dx = -dx;
                    dy = -dy;
                }
                Input::OnWheel(dx, dy);
                return;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives finger positions as fractions of the window, so the window size is
                // needed to turn them into screen points.
                ScreenPoint p = ScreenPointFromSdlFinger(e.tfinger.x, e.tfinger.y, winW, winH);
                Input::OnTouch(static_cast<int>(e.tfinger.fingerId), PhaseOf(e.type), p.x, p.y);
                return;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::OnFocusLost();
                return;
            default:
                return;
        }
#else
        (void)e;
#endif
    }

    // The order is fixed: listeners first, then Input, then the world. On focus loss Input has
    // therefore been told before the world hears of it.
    void Handle(const SDL_Event& e) {
        // Indexing with a fresh size check survives a listener that adds another one, which may
        // reallocate the vector; the new listener then sees this event too.
        for (size_t i = 0; i < listeners.size(); ++i) {
            auto fn = listeners[i].second;  // a listener may remove itself
            if (fn) fn(e);
        }
        Forward(e);
        switch (e.type) {
            case SDL_QUIT:
                // This only raises a request; Run looks at it right after pumping events and
                // leaves before the next step.
                world->RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                world->NotifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world->NotifyPause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world->NotifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world->NotifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising is treated like going to the background: both pause the
                        // world.
                        world->NotifyPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        world->NotifyPause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // Offscreen and screenshot runs keep the size they were opened with, so
                        // window events must not change it.
                        if (!(options.offscreen || !options.screenshotPath.empty())) UpdateScreenSize();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
};

Application::Application() : impl_(std::make_unique<Impl>()) {}

Application::~Application() {
    Close();
    if (g_app == this) g_app = nullptr;
}

Application* Application::Current() {
    return g_app;
}

// Ends any earlier session first, then chooses between no backend and a GL one. The render system
// is looked up or installed in either case, so a failure leaves the world with a render system
// whose backend is null.
bool Application::Open(World& world, const AppOptions& options, std::string& error) {
    Close();
    g_app = this;
    impl_->world = &world;
    impl_->options = options;
    // Set before anything can fail, so a later Close still runs the teardown.
    impl_->open = true;
    // Screen gets a size even when headless, where no window will ever supply one; CreateContext
    // may replace it with the real drawable size.
    Screen::SetSize(std::max(options.width, 1), std::max(options.height, 1));
    impl_->render = world.GetSystem<RenderSystem>();
    if (!impl_->render) impl_->render = InstallRender(world);
    // A screenshot needs real rendering, so a screenshot path overrides the headless option.
    if (options.headless && options.screenshotPath.empty()) {
        impl_->render->SetBackend(nullptr);
        return true;
    }
    std::string why;
    if (!impl_->CreateContext(why)) {
        error = "cannot render: " + why;
        impl_->Destroy();
        impl_->render->SetBackend(nullptr);
        return false;
    }
    // Must follow CreateContext, which leaves the new context current for the GL calls.
    auto backend = CreateGLBackend(why);
    if (!backend) {
        error = "cannot render: " + why;
        impl_->Destroy();
        impl_->render->SetBackend(nullptr);
        return false;
    }
    GT_LOG_INFO(
        "render: " << backend->Describe() << ", " << Screen::Width() << "x" << Screen::Height()
                   << (HasWindow() && impl_->options.screenshotPath.empty() && !impl_->options.offscreen
                           ? ""
                           : " offscreen"));
    impl_->render->SetBackend(std::move(backend));
    return true;
}

// The open flag makes a second call do nothing, which the destructor relies on after an explicit
// Close.
void Application::Close() {
    if (!impl_->open) return;
    impl_->Destroy();
    impl_->open = false;
}

bool Application::HasGL() const {
    return impl_->context != nullptr;
}
bool Application::HasWindow() const {
    return impl_->window != nullptr;
}
const AppOptions& Application::Options() const {
    return impl_->options;
}

// Delivers all waiting events first, then brings SDL in line with the cursor and text state Input
// now asks for. Without SDL video, as when headless, it returns at once.
void Application::PumpEvents() {
    if (!impl_->sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e);
#if GRIDTOWN_HAVE_INPUT
    // Compared with the last applied value so that SDL is called only when the lock changes.
    if (impl_->window && Input::CursorLocked() != impl_->cursorLocked) {
        impl_->cursorLocked = Input::CursorLocked();
        SDL_SetRelativeMouseMode(impl_->cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
    // Text events only while a field is focused, so typing elsewhere opens no input method.
    if (impl_->window && Input::TextInputActive() != impl_->textInput) {
        impl_->textInput = Input::TextInputActive();
        if (impl_->textInput)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
#endif
}

// The drawable size is read again on each call, because it is the size of the window being filled
// and may differ from the Screen size.
void Application::Present() {
    if (!impl_->window || !impl_->context || !impl_->render) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    impl_->render->Present(w, h);
    SDL_GL_SwapWindow(impl_->window);
}

int Application::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    int token = impl_->nextToken++;
    impl_->listeners.emplace_back(token, std::move(listener));
    return token;
}

// Afterwards no entry with this token is left; an unknown token changes nothing.
void Application::RemoveEventListener(int token) {
    for (auto& [t, fn] : impl_->listeners)
        if (t == token) fn = nullptr;
    std::erase_if(impl_->listeners, [token](const auto& l) { return l.first == token; });
}

// Reports the Screen size in pixels, which can be larger than the window's own units on a scaled
// display.
int Application::WindowWidth() const {
    return Screen::Width();
}
int Application::WindowHeight() const {
    return Screen::Height();
}

// The stored title is kept without a window too, but the next Open replaces all options with its
// own.
void Application::SetTitle(const std::string& title) {
    impl_->options.title = title;
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void Application::SetVSync(bool on) {
    impl_->options.vsync = on;
    if (impl_->context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Application::SetFullScreen(bool on) {
    impl_->options.fullscreen = on;
    if (impl_->window) {
        SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Updates Screen at once instead of waiting for the resize event in the next pump.
        impl_->UpdateScreenSize();
    }
    Screen::SetFullScreen(on);
}

// Needs an earlier Open, which sets the world pointer. Only a visible window runs in real time;
// other modes take fixed steps with no sleep, so they go as fast as the machine allows.
int Application::Run(const std::function<void(int64_t)>& perFrame) {
    World& world = *impl_->world;
    const AppOptions& opt = impl_->options;
    const bool screenshot = !opt.screenshotPath.empty();
    const bool realtime = HasWindow() && !screenshot && !opt.offscreen;
    // A screenshot needs at least one frame: -1 becomes 1, while 10 runs frames 0 to 9 and then
    // saves. Without a screenshot, 0 runs no frame and a negative count runs until quit.
    const int64_t frames = screenshot ? std::max<int64_t>(opt.frames, 1) : opt.frames;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int code = kAppExitOk;
    for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
        PumpEvents();
        if (world.QuitRequested()) break;
        // Read inside the loop, so a change to Time::TargetFrameRate takes effect on the next
        // frame.
        const int fps = opt.targetFrameRate == -1 ? Time::TargetFrameRate() : opt.targetFrameRate;
        // At 50 fps the step is 0.02 s; a rate of 0 or below falls back to 1/60 s, which also
        // avoids dividing by zero.
        const float step = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
        auto t0 = Clock::now();
        float dt = step;
        // The first frame has no earlier frame to measure from and uses the nominal step.
        if (realtime && frame > 0) dt = std::chrono::duration<float>(t0 - last).count();
        // Measured from frame start to frame start, so the next dt includes this frame's
        // presenting and sleeping.
        last = t0;
        world.Step(dt);
        if (perFrame) perFrame(frame);
        if (realtime) {
            Present();
            // Vsync paces already when it is on; the target frame rate caps the rest.
            if (fps > 0) std::this_thread::sleep_until(t0 + std::chrono::duration<double>(1.0 / fps));
        }
    }
    // Reached after a quit request as well, so an early quit still tries to write the picture.
    if (screenshot) {
        std::string error;
        if (!impl_->render || !impl_->render->SaveScreenshot(opt.screenshotPath, error)) {
            GT_LOG_ERROR("screenshot: " << (impl_->render ? error : "no renderer"));
            code = kAppExitScreenshotFailed;
        } else {
            GT_LOG_INFO("screenshot: wrote " << opt.screenshotPath << " (" << Screen::Width() << "x"
                                             << Screen::Height() << ")");
        }
    }
    // Comes before the caller's Close, so the world hears of the quit while its render backend is
    // still in place.
    world.NotifyQuit();
    return code;
}

int RunApplication(World& world, const AppOptions& options, const std::function<void(int64_t)>& perFrame) {
    Application app;
    std::string error;
    GT_FAIL_IF_V(!app.Open(world, options, error), kAppExitNoGraphics,
                 error << " (a display, EGL or SDL_VIDEODRIVER=offscreen is needed; --headless runs without "
                          "rendering)");
    int code = app.Run(perFrame);
    app.Close();
    return code;
}

// Compacts argv in place: out is the next slot to keep and does not pass i. For example "prog
// --width 800 --foo" sets the width to 800 and leaves "prog --foo" with argc 2.
bool ParseAppArguments(int& argc, char** argv, AppOptions& options, std::string& error) {
    auto number = [&](int i, int& out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        char* end = nullptr;
        long v = std::strtol(argv[i + 1], &end, 10);
        // A nonzero *end means trailing text, so "800px" is refused; an empty value parses as 0
        // and fails the lower bound.
        if (!end || *end || v < 1 || v > 16384) {
            error = std::string(argv[i]) + " takes a whole number of pixels from 1 to 16384";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    };
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The number of entries to drop from argv; 0 means keep this one.
        int consumed = 1;
        if (a == "--width") {
            if (!number(i, options.width)) return false;
            consumed = 2;
        } else if (a == "--height") {
            if (!number(i, options.height)) return false;
            consumed = 2;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--windowed") {
            options.fullscreen = false;
        } else if (a == "--no-vsync") {
            options.vsync = false;
        } else if (a == "--screenshot") {
            // An empty name is refused because an empty screenshotPath means no screenshot.
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshotPath = argv[i + 1];
            consumed = 2;
        } else {
            // Read but left for the caller's own parser.
            if (a == "--headless") options.headless = true;
            // The value stays in argv and is not checked here; text without a leading number gives
            // 0.
            if (a == "--frames" && i + 1 < argc) options.frames = std::strtoll(argv[i + 1], nullptr, 10);
            consumed = 0;
        }
        if (consumed == 0) {
            argv[out++] = argv[i];
        } else {
            // The loop adds one itself, so an option with a value skips just one more entry.
            i += consumed - 1;
        }
    }
    argc = out;
    // Keeps the convention that argv ends with a null pointer after the list has shrunk.
    argv[argc] = nullptr;
    return true;
}

}  // namespace engine
