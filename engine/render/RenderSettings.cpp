/*
 * Holds the process-wide screen, render and quality settings in function-local statics, each built
 * on first use, so callers need no set-up order. Quality keeps a level index plus a working copy
 * of that level's preset: the setters change the copy, the getters read it, and the preset table
 * stays constant.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1280, height = 720;
    bool fullScreen = false;
    float dpi = 96;
};
ScreenState& ScreenData() {
    static ScreenState s;
    return s;
}

struct QualityState {
    int level = 3;
    QualityLevel current;
    bool init = false;
};
QualityState& Quality() {
    static QualityState q;
    // The copy is filled on first access, whichever method makes it; level 3 starts it as High.
    if (!q.init) {
        q.init = true;
        q.current = QualitySettings::Levels()[q.level];
    }
    return q;
}
}  // namespace

int Screen::Width() {
    return ScreenData().width;
}
int Screen::Height() {
    return ScreenData().height;
}
bool Screen::FullScreen() {
    return ScreenData().fullScreen;
}
void Screen::SetSize(int width, int height) {
    // At least 1, so that dividing by the size, as for an aspect ratio, cannot hit zero.
    ScreenData().width = std::max(width, 1);
    ScreenData().height = std::max(height, 1);
}
void Screen::SetFullScreen(bool on) {
    ScreenData().fullScreen = on;
}
float Screen::Dpi() {
    return ScreenData().dpi;
}
void Screen::SetDpi(float dpi) {
    ScreenData().dpi = dpi;
}

RenderSettings& RenderSettings::Get() {
    static RenderSettings s;
    return s;
}

void RenderSettings::Reset() {
    // Assigns into the same object, so references from Get stay valid and see the defaults.
    Get() = RenderSettings();
}

const std::vector<QualityLevel>& QualitySettings::Levels() {
    static const std::vector<QualityLevel> levels = {
        {"Very Low", 0, 15, 0.3f, 0, 0.5f, 100},    {"Low", 0, 20, 0.4f, 0, 0.75f, 250},
        {"Medium", 1, 40, 0.7f, 0, 1.0f, 500},      {"High", 2, 70, 1.0f, 2, 1.0f, 1000},
        {"Very High", 3, 150, 1.5f, 4, 1.0f, 2000}, {"Ultra", 4, 150, 2.0f, 8, 1.0f, 4000},
    };
    return levels;
}

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> out;
    for (const auto& l : Levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return Quality().level;
}

void QualitySettings::SetQualityLevel(int level) {
    auto& q = Quality();
    // Six presets give the range 0 to 5, so a request for 9 selects 5, Ultra.
    q.level = std::clamp(level, 0, static_cast<int>(Levels().size()) - 1);
    // Replaces the whole copy, which discards earlier changes to render scale and pixel light
    // count.
    q.current = Levels()[q.level];
}

const QualityLevel& QualitySettings::Current() {
    return Quality().current;
}
void QualitySettings::SetRenderScale(float scale) {
    Quality().current.renderScale = std::clamp(scale, 0.1f, 4.0f);
}
float QualitySettings::RenderScale() {
    return Quality().current.renderScale;
}
void QualitySettings::SetPixelLightCount(int n) {
    Quality().current.pixelLightCount = std::max(n, 0);
}
int QualitySettings::PixelLightCount() {
    return Quality().current.pixelLightCount;
}

}  // namespace engine
