// Checks a screenshot of the game's start view:
//   screenshot_check FILE
// - the image decodes and is not blank (its brightness varies);
// - it has many distinct colours (a lit, textured city, not a clear colour and a few flat shapes);
// - the player is near the centre: the third-person camera frames the mannequin there, so the
//   central window holds a patch of its shirt colour, which the rest of the view barely has.
// Prints what it measured; exits 0 when every check passes, 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

// The mannequin's default shirt colour (MannequinRenderer::shirtColor), a saturated mid blue.
// Lighting and fog scale it, so the match is on chromaticity (the channel ratios) with a
// tolerance, plus a minimum saturation so grey surfaces never count.
constexpr float kShirt[3] = {0.2f, 0.35f, 0.7f};

bool LooksLikeShirt(const engine::Color32& c) {
    const float r = c.r, g = c.g, b = c.b;
    const float sum = r + g + b;
    if (sum < 30 || b < 25) return false;  // too dark to tell
    const float ref = kShirt[0] + kShirt[1] + kShirt[2];
    const float dr = r / sum - kShirt[0] / ref;
    const float dg = g / sum - kShirt[1] / ref;
    const float db = b / sum - kShirt[2] / ref;
    if (std::sqrt(dr * dr + dg * dg + db * db) > 0.07f) return false;
    return b > r * 1.6f && b > g * 1.2f;  // clearly blue, not a grey or sky tint
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
    if (!engine::ReadPngFile(argv[1], width, height, pixels) || width <= 0 || height <= 0) {
        std::fprintf(stderr, "FAIL: cannot read %s as PNG\n", argv[1]);
        return 1;
    }
    bool ok = true;

    // Not blank: the luminance varies.
    double sum = 0, sumSq = 0;
    std::set<uint32_t> colours;
    for (const auto& p : pixels) {
        const double y = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sum += y;
        sumSq += y * y;
        colours.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
    }
    const double n = double(pixels.size());
    const double mean = sum / n;
    const double stddev = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    std::printf("image %dx%d: mean luminance %.1f, stddev %.1f, %zu distinct colours\n", width, height, mean,
                stddev, colours.size());
    if (stddev < 10.0 || mean < 5.0 || mean > 250.0) {
        std::printf("FAIL: the image looks blank\n");
        ok = false;
    }
    if (colours.size() < 1000) {
        std::printf("FAIL: too few distinct colours (want at least 1000)\n");
        ok = false;
    }

    // The player near the centre: shirt-coloured pixels in the central window (a third of the
    // width, half the height), against their density over the whole image.
    const int x0 = width / 3, x1 = width - width / 3;
    const int y0 = height / 4, y1 = height - height / 4;
    long centreHits = 0, centreCount = 0, allHits = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool hit = LooksLikeShirt(pixels[size_t(y) * width + x]);
            const bool inCentre = x >= x0 && x < x1 && y >= y0 && y < y1;
            allHits += hit;
            if (inCentre) {
                ++centreCount;
                centreHits += hit;
            }
        }
    }
    const long outsideHits = allHits - centreHits;
    const double centreDensity = double(centreHits) / double(centreCount);
    const double outsideDensity = double(outsideHits) / double(n - centreCount);
    std::printf("shirt-coloured pixels: %ld in the centre (%.3f%%), %ld outside (%.3f%%)\n", centreHits,
                100.0 * centreDensity, outsideHits, 100.0 * outsideDensity);
    // At 1280x720 the mannequin's shirt covers a few hundred pixels or more; ask for a small
    // patch, and for it to stand out from the rest of the view.
    const long minHits = std::max(40L, centreCount / 2000);
    if (centreHits < minHits || centreDensity < 4.0 * outsideDensity) {
        std::printf("FAIL: no player near the centre of the view (want %ld shirt pixels there, "
                    "well above the density elsewhere)\n",
                    minHits);
        ok = false;
    }
    std::printf(ok ? "PASS\n" : "FAIL\n");
    return ok ? 0 : 1;
}
