// White shapes on a clear ground, so an image's colour tints them, packed into one atlas so the
// HUD's images batch into few draws; "White" is a solid patch for plain panels. Shapes are signed
// distance functions with a one-pixel antialiased edge; output is byte-identical run to run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace {

using glm::vec2;
// Renders a fixed list of icons into one PNG atlas and writes a small JSON sprite for each, naming
// the texture and the icon's rectangle in it. Each shape is a closure that owns copies of its
// parameters and child shapes, so nested shapes stay usable after their builders return. main
// walks the list in order, derives a cell from the index, has Draw sample the closure at each
// pixel of that cell, and writes the JSON. The atlas itself is written once the whole list is
// drawn, and a last step draws a disc into its own file.
constexpr int kSize = 64;
constexpr float kPi = std::numbers::pi_v<float>;

// A shape: distance from p (icon space, -1..1, y up) to its edge, negative inside.
using Shape = std::function<float(vec2)>;

Shape Circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
// The distance to the circle of radius r, folded by fabs so both sides count alike, less half the
// band's width. With r 0.8 and halfWidth 0.14 the band covers radii 0.66 to 0.94.
Shape Ring(vec2 c, float r, float halfWidth) {
    return [=](vec2 p) { return std::fabs(glm::length(p - c) - r) - halfWidth; };
}
Shape Box(vec2 c, vec2 half, float round = 0) {
    return [=](vec2 p) {
        // The box shrinks by round here and grows back by the same amount at the end, so half
        // stays the outer size and only the corners change. With half 0.6 and round 0.05 the core
        // reaches 0.55 and the edge lies at 0.6 again. Keep round no larger than the smaller half,
        // or the core turns inside out.
        const vec2 d = glm::abs(p - c) - half + vec2(round);
        // Outside the core the length term holds the distance and the min term is zero; inside,
        // the length is zero and the min term is the negative distance to the nearest side.
        return glm::length(glm::max(d, vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
    };
}
Shape Segment(vec2 a, vec2 b, float r) {
    return [=](vec2 p) {
        const vec2 pa = p - a, ba = b - a;
        // h is where p projects onto the line, 0 at a and 1 at b. Clamping makes points past an
        // end measure to that end, which rounds the caps. a and b must differ, because their
        // squared distance is the divisor.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<vec2> pts) {
    return [=](vec2 p) {
        // Starts far below real distances so the first edge replaces it. The largest edge distance
        // wins, since a point is inside only when it is behind every edge.
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // The edge direction turned a quarter clockwise: edge (1, 0) gives (0, -1), which
            // points away from an interior on the edge's left. Neighbouring corners must differ,
            // or a zero vector is normalized.
            const vec2 n = glm::normalize(vec2(b.y - a.y, a.x - b.x));
            d = std::max(d, glm::dot(p - a, n));
        }
        return d;
    };
}
Shape Union(std::vector<Shape> s) {
    return [=](vec2 p) {
        // With an empty list this value is returned, so the union covers nothing. Otherwise the
        // smallest distance wins, and a point inside one part is inside the whole.
        float d = 1e9f;
        for (const auto& f : s) d = std::min(d, f(p));
        return d;
    };
}
Shape Cut(Shape a, Shape b) {
    // Negating b swaps its inside and outside, and max keeps what is inside both. At the centre of
    // Settings a gives -0.62 and b gives -0.28, so the result is 0.28, outside: the hole.
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
// Keeps the part of a ring between two angles (radians, counter-clockwise from +x).
Shape Arc(vec2 c, float r, float halfWidth, float from, float to) {
    return [=](vec2 p) {
        const vec2 d = p - c;
        float a = std::atan2(d.y, d.x);
        // atan2 returns -pi to pi, so angles below from move up a turn before they are compared
        // with to. For Reload, 0.4 to about 5.98, an angle of -1 becomes 5.28 and is drawn, while
        // 0 becomes 6.28 and falls in the gap. One turn is enough only while from lies within -pi
        // to pi.
        if (a < from) a += 2 * kPi;
        if (a <= to) return std::fabs(glm::length(d) - r) - halfWidth;
        // In the gap, distance is measured to the band's two end points on its centreline, which
        // gives the arc round caps.
        const vec2 e0 = c + r * vec2(std::cos(from), std::sin(from));
        const vec2 e1 = c + r * vec2(std::cos(to), std::sin(to));
        return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
    };
}

// Eight columns and six rows of 64-pixel cells make a 512 by 384 atlas with room for 48 icons.
constexpr int kColumns = 8;
constexpr int kAtlasWidth = kColumns * kSize;
constexpr int kAtlasHeight = 6 * kSize;

// Draws the shape into its cell of the atlas (rows bottom to top, as in icon space).
void Draw(const Shape& shape, int cellX, int cellY, std::vector<engine::Color32>& atlas, int stride = kAtlasWidth) {
    // Icon space is 2 units wide, so a pixel is 2 / 64 = 0.03125 units.
    const float pixel = 2.0f / kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps the grid symmetric: the first and last samples lie
            // at -0.984 and 0.984.
            const vec2 p((x + 0.5f) * pixel - 1, (y + 0.5f) * pixel - 1);
            // An edge through the pixel's centre gives half cover; half a pixel further in gives 1
            // and half a pixel further out gives 0.
            const float cover = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            // The colour stays white even at zero cover, so filtering across an edge blends alpha
            // without a dark fringe. stride is the target image's width in pixels, which lets the
            // same code fill an atlas cell or a single-cell image.
            atlas[static_cast<size_t>(cellY + y) * stride + cellX + x] = {
                255, 255, 255, static_cast<uint8_t>(std::lround(cover * 255))};
        }
}

// The name doubles as the sprite's file name, so it must be unique in the list; main also compares
// it with "White".
struct Icon {
    const char* name;
    Shape shape;
};

// Five points round a pentagon, point up.
Shape Star(float outer, float inner) {
    // Polygon handles convex outlines only, so the star is assembled from five triangular tips and
    // a pentagon for the middle.
    std::vector<Shape> parts;
    for (int i = 0; i < 5; ++i) {
        // Tip i points at 90 + 72 * i degrees, and its base corners lie 36 degrees to either side
        // on the inner radius. Listing l, a, r goes by rising angle, which is counter-clockwise.
        const float a = kPi / 2 + i * 2 * kPi / 5, l = a - kPi / 5, r = a + kPi / 5;
        parts.push_back(Polygon({inner * vec2(std::cos(l), std::sin(l)), outer * vec2(std::cos(a), std::sin(a)),
                                 inner * vec2(std::cos(r), std::sin(r))}));
    }
    std::vector<vec2> pentagon;
    for (int i = 0; i < 5; ++i) {
        // Starts at 126 degrees, the left base corner of the first tip, so the pentagon's corners
        // coincide with those of the tips.
        const float b = kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
        pentagon.push_back(inner * vec2(std::cos(b), std::sin(b)));
    }
    parts.push_back(Polygon(pentagon));
    return Union(parts);
}

// Position in this list decides the cell, so inserting an entry shifts all the later ones; append
// instead. Star, at index 28, lands in column 4 of row 3, at x 256, y 192. The list holds 36
// entries of the 48 that fit.
std::vector<Icon> Icons() {
    return {
        {"White", Box({0, 0}, {0.5f, 0.5f})},
        {"Circle", Circle({0, 0}, 0.95f)},
        {"HealthRing", Ring({0, 0}, 0.8f, 0.14f)},
        {"Pause", Union({Box({-0.3f, 0}, {0.14f, 0.6f}, 0.05f), Box({0.3f, 0}, {0.14f, 0.6f}, 0.05f)})},
        {"Settings",
         Cut(Union({Circle({0, 0}, 0.62f), Box({0, 0}, {0.14f, 0.85f}, 0.04f),
                    Box({0, 0}, {0.85f, 0.14f}, 0.04f), Segment({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f),
                    Segment({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f)}),
             Circle({0, 0}, 0.28f))},
        {"Coin", Union({Ring({0, 0}, 0.8f, 0.12f), Box({0, 0}, {0.12f, 0.42f}, 0.05f)})},
        {"Add", Union({Box({0, 0}, {0.14f, 0.6f}, 0.05f), Box({0, 0}, {0.6f, 0.14f}, 0.05f)})},
        {"Phone", Cut(Box({0, 0}, {0.42f, 0.8f}, 0.12f), Box({0, 0.05f}, {0.32f, 0.56f}, 0.03f))},
        {"Fire",
         Union({Ring({0, 0}, 0.55f, 0.08f), Box({0, 0.7f}, {0.06f, 0.22f}), Box({0, -0.7f}, {0.06f, 0.22f}),
                Box({0.7f, 0}, {0.22f, 0.06f}), Box({-0.7f, 0}, {0.22f, 0.06f}), Circle({0, 0}, 0.1f)})},
        {"Reload", Union({Arc({0, 0}, 0.6f, 0.11f, 0.4f, 2 * kPi - 0.3f),
                          Polygon({{0.35f, 0.42f}, {0.95f, 0.42f}, {0.65f, 0.0f}})})},
        {"Switch", Union({Segment({-0.6f, 0.3f}, {0.4f, 0.3f}, 0.09f),
                          Polygon({{0.3f, 0.58f}, {0.3f, 0.02f}, {0.75f, 0.3f}}),
                          Segment({0.6f, -0.3f}, {-0.4f, -0.3f}, 0.09f),
                          Polygon({{-0.3f, -0.02f}, {-0.3f, -0.58f}, {-0.75f, -0.3f}})})},
        {"Jump",
         Union({Polygon({{-0.55f, 0.0f}, {0.55f, 0.0f}, {0.0f, 0.7f}}), Box({0, -0.35f}, {0.18f, 0.4f})})},
        {"Punch", Union({Box({0, 0.1f}, {0.5f, 0.4f}, 0.18f), Box({-0.2f, -0.5f}, {0.3f, 0.25f}, 0.08f)})},
        // Interact kinds.
        {"DetectCharacter", Union({Circle({0, 0.45f}, 0.28f), Box({0, -0.45f}, {0.45f, 0.4f}, 0.25f)})},
        {"DetectWeapon",
         Union({Box({0.05f, 0.25f}, {0.7f, 0.14f}, 0.04f), Box({-0.35f, -0.15f}, {0.16f, 0.35f}, 0.05f)})},
        {"DetectVehicle",
         Union({Box({0, -0.1f}, {0.85f, 0.25f}, 0.1f), Box({-0.05f, 0.25f}, {0.45f, 0.2f}, 0.12f),
                Circle({-0.5f, -0.4f}, 0.18f), Circle({0.5f, -0.4f}, 0.18f)})},
        {"DetectPoint", Union({Cut(Circle({0, 0.25f}, 0.5f), Circle({0, 0.25f}, 0.2f)),
                               Polygon({{-0.42f, 0.0f}, {0.42f, 0.0f}, {0.0f, -0.85f}})})},
        {"DetectProp",
         Union({Box({0, -0.2f}, {0.42f, 0.4f}, 0.15f), Box({-0.3f, 0.35f}, {0.08f, 0.3f}, 0.08f),
                Box({-0.1f, 0.45f}, {0.08f, 0.35f}, 0.08f), Box({0.1f, 0.45f}, {0.08f, 0.35f}, 0.08f),
                Box({0.3f, 0.35f}, {0.08f, 0.3f}, 0.08f)})},
        {"DetectDestructible", Polygon({{0.0f, 0.9f},
                                        {0.25f, 0.25f},
                                        {0.9f, 0.0f},
                                        {0.25f, -0.25f},
                                        {0.0f, -0.9f},
                                        {-0.25f, -0.25f},
                                        {-0.9f, 0.0f},
                                        {-0.25f, 0.25f}})},
        // Weapons.
        {"WeaponAssaultRifle",
         Union({Box({0.0f, 0.15f}, {0.9f, 0.1f}, 0.03f), Box({-0.55f, 0.05f}, {0.3f, 0.16f}, 0.05f),
                Box({-0.05f, -0.2f}, {0.09f, 0.3f}, 0.04f), Box({0.3f, -0.15f}, {0.1f, 0.25f}, 0.03f)})},
        {"WeaponBaseballBat", Segment({-0.7f, -0.7f}, {0.55f, 0.55f}, 0.13f)},
        {"WeaponHands",
         Union({Box({0, 0.1f}, {0.5f, 0.4f}, 0.18f), Box({-0.2f, -0.5f}, {0.3f, 0.25f}, 0.08f)})},
        // Shop goods.
        {"ShopShirt", Union({Box({0, -0.1f}, {0.42f, 0.6f}, 0.06f), Polygon({{-0.42f, 0.5f}, {-0.9f, 0.15f}, {-0.7f, -0.1f}, {-0.42f, 0.1f}}),
                             Polygon({{0.42f, 0.5f}, {0.42f, 0.1f}, {0.7f, -0.1f}, {0.9f, 0.15f}})})},
        {"ShopPant", Union({Box({0, 0.6f}, {0.45f, 0.14f}, 0.03f), Box({-0.24f, -0.1f}, {0.21f, 0.7f}, 0.04f),
                            Box({0.24f, -0.1f}, {0.21f, 0.7f}, 0.04f)})},
        {"ShopShoes", Union({Box({0.05f, -0.35f}, {0.8f, 0.18f}, 0.12f), Box({-0.4f, 0.0f}, {0.3f, 0.35f}, 0.1f)})},
        {"ShopOutfit", Union({Cut(Box({0, -0.05f}, {0.5f, 0.75f}, 0.08f), Polygon({{-0.15f, 0.7f}, {0.0f, 0.2f}, {0.15f, 0.7f}})),
                              Polygon({{-0.06f, 0.25f}, {0.0f, -0.3f}, {0.06f, 0.25f}})})},
        {"ShopCar", Union({Box({0, -0.1f}, {0.85f, 0.25f}, 0.1f), Box({-0.05f, 0.25f}, {0.45f, 0.2f}, 0.12f),
                           Circle({-0.5f, -0.4f}, 0.18f), Circle({0.5f, -0.4f}, 0.18f)})},
        {"ShopHair", Cut(Circle({0, 0.1f}, 0.75f), Box({0, -0.45f}, {0.5f, 0.45f}, 0.1f))},
        // Map and police marks, after the HUD's own so its cells keep their places.
        {"Star", Star(0.95f, 0.4f)},
        {"MinimapRing", Ring({0, 0}, 0.94f, 0.05f)},
        {"MapDoor", Cut(Box({0, -0.05f}, {0.5f, 0.8f}, 0.1f), Union({Box({0, -0.15f}, {0.32f, 0.72f}, 0.04f)}))},
        {"MapTaxi", Cut(Circle({0, 0}, 0.9f), Union({Box({0, 0.4f}, {0.5f, 0.13f}), Box({0, -0.15f}, {0.13f, 0.5f})}))},
        {"MapShop", Union({Box({0, -0.25f}, {0.62f, 0.55f}, 0.08f), Arc({0, 0.3f}, 0.32f, 0.09f, 0, kPi)})},
        {"MapMission", Cut(Circle({0, 0}, 0.9f), Union({Box({0, 0.2f}, {0.13f, 0.42f}, 0.06f), Circle({0, -0.5f}, 0.14f)}))},
        {"MapGame", Union({Box({0, -0.45f}, {0.75f, 0.3f}, 0.1f), Segment({0, -0.3f}, {0, 0.35f}, 0.09f), Circle({0, 0.5f}, 0.28f)})},
        {"PlayerArrow", Union({Polygon({{0, 0.9f}, {-0.65f, -0.75f}, {0, -0.4f}}), Polygon({{0, 0.9f}, {0, -0.4f}, {0.65f, -0.75f}})})},
    };
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends the same on each platform. If the file cannot be opened the
    // stream stays failed and the function returns false.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto textures = root / "textures" / "ui" / "icons";
    const auto sprites = root / "ui" / "icons";
    // The folders must exist before the writes below, because opening an output stream does not
    // create them.
    std::filesystem::create_directories(textures);
    std::filesystem::create_directories(sprites);
    const std::vector<Icon> icons = Icons();
    // Cells that get no icon keep this fully transparent white.
    std::vector<engine::Color32> atlas(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, {255, 255, 255, 0});
    // Relative to the content folder: this exact string goes into each sprite, and joining it to
    // root gives the file to write.
    const std::string png = "textures/ui/icons/HudIcons.png";
    for (size_t i = 0; i < icons.size(); ++i) {
        const int x = static_cast<int>(i % kColumns) * kSize, y = static_cast<int>(i / kColumns) * kSize;
        // Stops before Draw would write past the end of the atlas buffer: index 48 would give y
        // 384, the atlas height.
        if (y + kSize > kAtlasHeight) {
            std::fprintf(stderr, "icongen: the atlas is full at %s\n", icons[i].name);
            return 1;
        }
        Draw(icons[i].shape, x, y, atlas);
        // The solid patch is sampled well inside its cell, clear of its neighbours' edges.
        const int inset = std::string(icons[i].name) == "White" ? 20 : 0;
        const std::string json = "{\"type\": \"Sprite\", \"fields\": {\"texture\": \"" + png + "\", \"rect\": [" +
                                 std::to_string(x + inset) + ", " + std::to_string(y + inset) + ", " +
                                 std::to_string(kSize - 2 * inset) + ", " + std::to_string(kSize - 2 * inset) + "]}}\n";
        if (!WriteText(sprites / (std::string(icons[i].name) + ".json"), json)) {
            std::fprintf(stderr, "icongen: cannot write the sprite of %s\n", icons[i].name);
            return 1;
        }
    }
    if (!engine::WritePngFile((root / png).string(), kAtlasWidth, kAtlasHeight, atlas)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", png.c_str());
        return 1;
    }
    // A disc on its own texture, for world sprites (the minimap's police area), 64 pixels across.
    std::vector<engine::Color32> disc(static_cast<size_t>(kSize) * kSize);
    // The row stride is one cell here instead of the atlas width. A radius of 0.97 is about 31
    // pixels, leaving roughly one pixel of room for the soft edge.
    Draw(Circle({0, 0}, 0.97f), 0, 0, disc, kSize);
    const std::string discPng = "textures/ui/icons/Disc.png";
    if (!engine::WritePngFile((root / discPng).string(), kSize, kSize, disc)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", discPng.c_str());
        return 1;
    }
    return 0;
}
