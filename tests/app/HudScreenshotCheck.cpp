// Checks the HUD in a screenshot of the city's start view:
//   hud_screenshot_check FILE start    top bar buttons, coins, health ring, stick and buttons
//   hud_screenshot_check FILE pause    the pause popup's panel and its Continue button
//   hud_screenshot_check FILE minimap  the round minimap: its ring, the map inside, icons, the round clip
//   hud_screenshot_check FILE wanted   after a crime: two wanted stars and the police area on the minimap
// Positions follow content/ui/GameplayHUD.json and ui/OnFootControls.json on a 1280x720
// reference canvas scaled by the geometric mean of the width and height ratios. Each check counts
// the pixels of a colour in a box around the widget and wants a share of the box; lighting does
// not touch the HUD, so the tolerances only absorb blending with the view behind.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<engine::Color32> px;  // rows bottom to top, as the UI's own coordinates
    float scale = 1;

    // The share of pixels in the box (centre and half size in reference pixels; x from the left
    // or, for negative values, from the right; y likewise from the bottom or top) that match.
    float Share(float cx, float cy, float half,
                const std::function<bool(const engine::Color32&)>& match) const {
        const float x = cx >= 0 ? cx * scale : w + cx * scale;
        const float y = cy >= 0 ? cy * scale : h + cy * scale;
        const int r = static_cast<int>(half * scale);
        long hits = 0, count = 0;
        for (int j = static_cast<int>(y) - r; j <= static_cast<int>(y) + r; ++j)
            for (int i = static_cast<int>(x) - r; i <= static_cast<int>(x) + r; ++i) {
                if (i < 0 || j < 0 || i >= w || j >= h) continue;
                ++count;
                hits += match(px[static_cast<size_t>(j) * w + i]);
            }
        return count ? static_cast<float>(hits) / count : 0;
    }
};

bool Light(const engine::Color32& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 150;
}
bool Green(const engine::Color32& c) {
    return c.g > 110 && c.g > c.r * 1.6f && c.g > c.b * 1.5f;
}
bool Yellow(const engine::Color32& c) {
    return c.r > 170 && c.g > 130 && c.b < c.g * 0.6f;
}
bool NearWhite(const engine::Color32& c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}
bool PanelBlue(const engine::Color32& c) {
    // (0.1, 0.12, 0.18) at 0.95 over the dimmed view.
    return c.r < 50 && c.g < 55 && c.b < 75 && c.b >= c.r && c.b > 20;
}

// The map picture's colours (tools/citygen), as the minimap camera draws them unlit.
bool MapLike(const engine::Color32& c) {
    static const int palette[][3] = {{58, 60, 66},    {168, 166, 158}, {128, 120, 108},
                                     {200, 190, 172}, {86, 150, 78},   {92, 112, 84}};
    for (const auto& p : palette)
        if (std::abs(c.r - p[0]) < 14 && std::abs(c.g - p[1]) < 14 && std::abs(c.b - p[2]) < 14) return true;
    return false;
}
bool RingDark(const engine::Color32& c) {
    return c.r < 60 && c.g < 60 && c.b < 80;
}
bool Reddish(const engine::Color32& c) {
    return c.r > 100 && c.r > c.g * 1.25f && c.r > c.b * 1.25f;
}

int Check(const Shot& s, const char* what, float share, float want) {
    const bool ok = share >= want;
    std::printf("%s %s: %.1f%% (want %.1f%%)\n", ok ? "ok  " : "FAIL", what, share * 100, want * 100);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.png start|pause|minimap|wanted\n", argv[0]);
        return 2;
    }
    Shot s;
    if (!engine::ReadPngFile(argv[1], s.w, s.h, s.px) || s.w <= 0 || s.h <= 0) {
        std::fprintf(stderr, "FAIL: cannot read %s as PNG\n", argv[1]);
        return 1;
    }
    s.scale = std::sqrt((s.w / 1280.0f) * (s.h / 720.0f));
    std::printf("image %dx%d, canvas scale %.3f\n", s.w, s.h, s.scale);
    const std::string mode = argv[2];
    int failures = 0;
    if (mode == "start") {
        failures += Check(s, "pause button icon (top left)", s.Share(50, -40, 24, NearWhite), 0.08f);
        failures += Check(s, "settings button icon (top left)", s.Share(130, -40, 24, NearWhite), 0.08f);
        failures += Check(s, "coins (top right)", s.Share(-150, -40, 28, Yellow), 0.025f);
        failures += Check(s, "health ring (top left)", s.Share(70, -140, 46, Green), 0.10f);
        // The stick's handle is a half-white disc over the view: lighter than the stick's base around
        // it, whatever lies behind.
        const float handle = s.Share(200, 200, 30, Light), base = s.Share(200, 200 + 78, 12, Light);
        failures += Check(s, "stick handle lighter than its base (bottom left)", handle - base, 0.3f);
        failures += Check(s, "punch button icon (bottom right)", s.Share(-140, 170, 26, NearWhite), 0.10f);
        failures += Check(s, "jump button icon (bottom right)", s.Share(-270, 100, 26, NearWhite), 0.08f);
    } else if (mode == "pause") {
        failures += Check(s, "pause panel (centre)", s.Share(640, 385, 40, PanelBlue), 0.6f);
        failures += Check(s, "continue button (centre)", s.Share(640, 360 - 130 + 70, 25, Green), 0.5f);
    } else if (mode == "minimap" || mode == "wanted") {
        // The minimap slot: top right, centre (-110, -190), 180 across (content/ui/GameplayHUD.json).
        const float cx = -110, cy = -190;
        failures += Check(s, "minimap ring (top right)", s.Share(cx, cy + 85, 3, RingDark), 0.3f);
        // After a crime the police area tints the map and the weapon panel covers part of it.
        if (mode == "minimap")
            failures += Check(s, "map picture inside the minimap", s.Share(cx - 25, cy - 25, 22, MapLike), 0.5f);
        failures += Check(s, "player arrow at the minimap's centre", s.Share(cx, cy, 7, Yellow), 0.15f);
        // Left of the tow button's white label, which overlaps the slot's top right.
        failures += Check(s, "place icons on the minimap", s.Share(cx - 20, cy - 10, 35, NearWhite), 0.002f);
        // Clipped round: the slot's corner shows the view behind, not the map.
        failures += Check(s, "minimap clipped to its circle", 1 - s.Share(cx - 82, cy - 82, 5, MapLike), 0.6f);
        if (mode == "wanted") {
            failures += Check(s, "first wanted star", s.Share(cx - 68, cy - 110, 9, Yellow), 0.25f);
            failures += Check(s, "second wanted star", s.Share(cx - 34, cy - 110, 9, Yellow), 0.25f);
            failures += Check(s, "no third star at MEDIUM", 0.05f - s.Share(cx, cy - 110, 9, Yellow), 0.0f);
            failures += Check(s, "police area on the minimap", s.Share(cx, cy, 40, Reddish), 0.05f);
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", argv[2]);
        return 2;
    }
    return failures ? 1 : 0;
}
