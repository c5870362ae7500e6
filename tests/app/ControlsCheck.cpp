// Checks that an on-screen button shows its own tint over a zebra crossing:
//   controls_check FILE X0 Y0 X1 Y1 MARKING_X0 MARKING_X1
// - every pixel of the button's rectangle [X0, X1) x [Y0, Y1) (pixels from the top left) is
//   tinted blue, as the controls are, whatever lies behind them;
// - the band [MARKING_X0, MARKING_X1) of the same rows holds white road-marking pixels, so the
//   button really stands over the crossing's stripes.
// Prints what it measured; exits 0 when both hold, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/Image.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s FILE.png X0 Y0 X1 Y1 MARKING_X0 MARKING_X1\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;
    if (!engine::ReadPngFile(argv[1], width, height, pixels) || width <= 0 || height <= 0) {
        std::fprintf(stderr, "FAIL: cannot read %s as PNG\n", argv[1]);
        return 1;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    const int m0 = std::atoi(argv[6]), m1 = std::atoi(argv[7]);
    if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || m0 < 0 || m1 > width || x0 >= x1 || y0 >= y1 || m0 >= m1) {
        std::fprintf(stderr, "FAIL: the rectangles lie outside the %dx%d image\n", width, height);
        return 1;
    }
    // Decoded rows run bottom up; the rectangles are given from the top.
    auto at = [&](int x, int y) { return pixels[size_t(height - 1 - y) * width + x]; };
    long untinted = 0, white = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 c = at(x, y);
            if (int(c.b) - int(c.r) < 40) ++untinted;
        }
        for (int x = m0; x < m1; ++x) {
            const engine::Color32 c = at(x, y);
            if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
        }
    }
    std::printf("button: %ld of %d pixels without its tint; marking band: %ld white pixels\n", untinted,
                (x1 - x0) * (y1 - y0), white);
    bool ok = true;
    if (white < 20) {
        std::printf("FAIL: no road marking beside the button\n");
        ok = false;
    }
    if (untinted > 0) {
        std::printf("FAIL: the button does not show its own colour everywhere\n");
        ok = false;
    }
    std::printf(ok ? "PASS\n" : "FAIL\n");
    return ok ? 0 : 1;
}
