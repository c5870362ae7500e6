#pragma once

namespace engine {

// The window's size in pixels; the platform shell keeps it current (headless: the size asked for).
class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    static void SetSize(int width, int height);
    static void SetFullScreen(bool on);
    static float Dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
