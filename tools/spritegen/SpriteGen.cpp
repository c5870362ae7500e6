// The plane shooter's sprites: planes, shots, a coin, a muzzle flash and a starry sky tile, each
// a few flat colours with a one-pixel antialiased edge. Output is byte-identical run to run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace {

using glm::vec2;

// Channels run 0 to 1; Blend scales them by 255, so a value outside that range would not fit the
// byte it is cast to.
struct Rgb {
    float r, g, b;
};

// A shape: distance from p (-1..1, y up) to its edge, negative inside.
using Shape = std::function<float(vec2)>;

Shape Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Shape Box(vec2 c, vec2 half) {
    return [=](vec2 p) {
        // d is how far p lies beyond each pair of sides. Outside, the positive parts give the
        // distance; inside, the larger negative one does, so the centre of a box with half size
        // 0.3 by 0.85 gives -0.3.
        const vec2 d = glm::abs(p - c) - half;
        return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f);
    };
}
// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<vec2> pts) {
    return [=](vec2 p) {
        // The largest distance over all edge lines wins, so p is inside only when it is behind
        // every one. An empty list would leave -1e9 and cover the whole canvas.
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // The edge direction turned clockwise, which points outward only for counter-clockwise
            // corners. Two equal neighbouring corners would give a zero vector that cannot be
            // normalised.
            const vec2 n = glm::normalize(vec2(b.y - a.y, a.x - b.x));
            d = std::max(d, glm::dot(p - a, n));
        }
        return d;
    };
}
Shape Union(std::vector<Shape> s) {
    return [=](vec2 p) {
        // The nearest shape wins; with no shapes the large start value means nothing is covered.
        float d = 1e9f;
        for (const auto& f : s) d = std::min(d, f(p));
        return d;
    };
}

struct Layer {
    Shape shape;
    Rgb colour;
};

class Canvas {
public:
    Canvas(int w, int h, engine::Color32 ground) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, ground) {}

    // Draws a layer over what is there; the canvas maps to -1..1 on its longer side.
    void Draw(const Layer& layer) {
        // The size of one pixel in shape units: 2/16 = 0.125 on the 8x16 shot, whose x therefore
        // spans only -0.5 to 0.5.
        const float scale = 2.0f / static_cast<float>(std::max(w_, h_));
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const vec2 p((x + 0.5f - w_ * 0.5f) * scale, (y + 0.5f - h_ * 0.5f) * scale);
                // Distance in pixels becomes coverage: half a pixel inside is 1, on the edge 0.5,
                // half a pixel outside 0. On the shot, a pixel centre at x = 0.3125 is 0.0125 past
                // the 0.3 side, or 0.1 pixel, so it gets 0.4.
                const float cover = std::clamp(0.5f - layer.shape(p) / scale, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Blend(x, y, layer.colour, cover);
            }
    }
    // Full coverage replaces the pixel outright. Nothing checks bounds, so x and y must lie on the
    // canvas.
    void Dot(int x, int y, Rgb c) { Blend(x, y, c, 1); }
    bool Write(const std::filesystem::path& path) const { return engine::WritePngFile(path.string(), w_, h_, px_); }

private:
    void Blend(int x, int y, Rgb c, float a) {
        engine::Color32& d = px_[static_cast<size_t>(y) * w_ + x];
        auto mix = [&](uint8_t was, float now) {
            return static_cast<uint8_t>(std::lround(was * (1 - a) + now * 255 * a));
        };
        d.r = mix(d.r, c.r);
        d.g = mix(d.g, c.g);
        d.b = mix(d.b, c.b);
        // Alpha only rises towards 255: half coverage takes 0 to 128, and a second half takes that
        // to 192.
        d.a = static_cast<uint8_t>(std::lround(d.a + (255 - d.a) * a));
    }
    int w_, h_;
    std::vector<engine::Color32> px_;
};

Shape Jet(float noseY) {
    // Body, wings and tail are separate polygons because each must be convex. The body's shoulders
    // follow the nose at a fifth of its height, 0.19 for 0.95.
    return Union({Polygon({{0, noseY}, {-0.18f, 0.2f * noseY}, {-0.18f, -0.8f}, {0.18f, -0.8f}, {0.18f, 0.2f * noseY}}),
                  Polygon({{-0.95f, -0.25f}, {0.95f, -0.25f}, {0.15f, 0.25f}, {-0.15f, 0.25f}}),
                  Polygon({{-0.45f, -0.95f}, {0.45f, -0.95f}, {0.12f, -0.65f}, {-0.12f, -0.65f}})});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "textures" / "minigames" / "plane_shooter";
    // Existing directories are fine; a failure here throws rather than returning 1.
    std::filesystem::create_directories(dir);
    const engine::Color32 clear{255, 255, 255, 0};
    struct Out {
        const char* name;
        Canvas canvas;
    };
    std::vector<Out> outs;

    Canvas plane(32, 32, clear);
    plane.Draw({Jet(0.95f), {0.85f, 0.9f, 1.0f}});
    plane.Draw({Circle({0, 0.35f}, 0.12f), {0.2f, 0.45f, 0.95f}});
    // The canvas is copied into the list, so all drawing on it must come before this.
    outs.push_back({"Plane.png", plane});

    // Enemies point down: the same jet turned over, in two liveries.
    const Rgb liveries[] = {{0.9f, 0.25f, 0.2f}, {0.35f, 0.8f, 0.3f}};
    for (int k = 0; k < 2; ++k) {
        Canvas enemy(32, 32, clear);
        const Shape jet = Jet(0.95f);
        // The lambda holds its own copy of the jet and flips p, not the shape. The circle drawn
        // next is not flipped, hence its negated y.
        enemy.Draw({[jet](vec2 p) { return jet(vec2(p.x, -p.y)); }, liveries[k]});
        enemy.Draw({Circle({0, -0.35f}, 0.12f), {0.15f, 0.15f, 0.2f}});
        outs.push_back({k == 0 ? "EnemyA.png" : "EnemyB.png", enemy});
    }

    Canvas shot(8, 16, clear);
    shot.Draw({Box({0, 0}, {0.3f, 0.85f}), {1.0f, 0.95f, 0.4f}});
    outs.push_back({"Bullet.png", shot});

    Canvas enemyShot(16, 16, clear);
    enemyShot.Draw({Circle({0, 0}, 0.75f), {1.0f, 0.45f, 0.15f}});
    enemyShot.Draw({Circle({0, 0}, 0.35f), {1.0f, 0.9f, 0.6f}});
    outs.push_back({"EnemyBullet.png", enemyShot});

    Canvas coin(16, 16, clear);
    coin.Draw({Circle({0, 0}, 0.9f), {0.95f, 0.7f, 0.1f}});
    coin.Draw({Circle({0, 0}, 0.6f), {1.0f, 0.85f, 0.3f}});
    coin.Draw({Box({0, 0}, {0.12f, 0.4f}), {0.85f, 0.55f, 0.05f}});
    outs.push_back({"Coin.png", coin});

    Canvas flash(16, 16, clear);
    flash.Draw({Polygon({{0, 1}, {-0.5f, -0.6f}, {0.5f, -0.6f}}), {1.0f, 0.85f, 0.3f}});
    outs.push_back({"Flash.png", flash});

    // A sky tile that repeats vertically, its stars from a fixed sequence.
    Canvas sky(64, 40, {12, 18, 48, 255});
    uint32_t seed = 12345;
    for (int i = 0; i < 30; ++i) {
        // Unsigned overflow wraps by definition, which keeps the sequence the same everywhere.
        // Each star takes two steps, x then y, so reordering them changes the picture.
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly, so they are dropped; the remainder
        // keeps x within the tile's 64 columns.
        const int x = static_cast<int>((seed >> 8) % 64);
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>((seed >> 8) % 40);
        // Brightness cycles through 0.5, 0.75 and 1; the slight blue lift below is capped at 1.
        const float b = 0.5f + 0.5f * static_cast<float>(i % 3) / 2;
        sky.Dot(x, y, {b, b, std::min(1.0f, b + 0.1f)});
    }
    outs.push_back({"Sky.png", sky});

    // Writing starts once every sprite is drawn and stops at the first failure, leaving files
    // already written in place.
    for (const Out& o : outs)
        if (!o.canvas.Write(dir / o.name)) {
            std::fprintf(stderr, "spritegen: cannot write %s\n", (dir / o.name).string().c_str());
            return 1;
        }
    return 0;
}
