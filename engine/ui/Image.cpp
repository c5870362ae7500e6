/*
 * Builds the mesh for a sprite: a stretched quad, nine slices that keep the borders' size, or a
 * part of the sprite for progress bars and wipes. PopulateMesh first fits the rect to the sprite's
 * proportions if asked, then takes one branch by type, cutting positions and uvs at matching
 * places. overrideSprite, when set, wins over sprite for the mesh, texture and preferred and
 * native sizes alike. Without a sprite the uvs span the whole texture, and a sliced image becomes
 * a plain quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

GT_DEFINE_TYPE(Image, "Image") {
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillCenter", &Image::fillCenter);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillOrigin", &Image::fillOrigin);
}

Sprite* Image::ActiveSprite() const {
    return overrideSprite ? overrideSprite.get() : sprite.get();
}

// Null without a sprite, where the base class would give the white texture, so callers have to
// handle null.
std::shared_ptr<Texture> Image::MainTexture() const {
    if (Sprite* s = ActiveSprite()) return s->GetTexture();
    return nullptr;
}

// PixelRect holds x, y, width and height, so z is the width and w the height.
float Image::PreferredWidth() const {
    Sprite* s = ActiveSprite();
    return s ? s->PixelRect().z : 0;
}
float Image::PreferredHeight() const {
    Sprite* s = ActiveSprite();
    return s ? s->PixelRect().w : 0;
}

void Image::SetNativeSize() {
    if (Sprite* s = ActiveSprite()) {
        RectTransform& rt = GetRectTransform();
        const glm::vec4 r = s->PixelRect();
        // The anchors are brought together first, so that the size delta stands for the full size
        // and not for a difference from the parent's.
        rt.anchorMax = rt.anchorMin;
        rt.SetSizeDelta({r.z, r.w});
    }
}

namespace {
// A point on the unit square's boundary seen from its centre at this angle (radians).
glm::vec2 SquareEdge(float angle) {
    // Stretches the direction until its larger component reaches 0.5: angle 0 gives (1, 0.5), 45
    // degrees gives (1, 1). The larger component is at least about 0.7, so the division cannot hit
    // zero.
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return glm::vec2(0.5f) + d * t;
}
}  // namespace

void Image::PopulateMesh(VertexHelper& vh) {
    Rect r = GetRectTransform().GetRect();
    const glm::vec4 c = DrawColor();
    Sprite* s = ActiveSprite();
    glm::vec4 uv = s ? s->UvRect() : glm::vec4(0, 0, 1, 1);
    if (preserveAspect && s && (type == Type::Simple || type == Type::Filled)) {
        const glm::vec4 px = s->PixelRect();
        if (px.z > 0 && px.w > 0 && r.width > 0 && r.height > 0) {
            const float spriteRatio = px.z / px.w, rectRatio = r.width / r.height;
            const glm::vec2 pivot = GetRectTransform().pivot;
            // The sprite is wider than the rect, so the height shrinks and the pivot shares out
            // what is left. A 100x50 sprite in a 100x100 rect gets height 50 and, with pivot 0.5,
            // moves up by 25.
            if (spriteRatio > rectRatio) {
                const float h = r.width / spriteRatio;
                r.y += (r.height - h) * pivot.y;
                r.height = h;
            } else {
                const float w = r.height * spriteRatio;
                r.x += (r.width - w) * pivot.x;
                r.width = w;
            }
        }
    }
    const glm::vec2 uvMin(uv.x, uv.y), uvMax(uv.z, uv.w);
    // at and uvAt map the same fraction of the unit square to a position and a uv, so a cut in the
    // shape cuts the picture at the same place.
    auto at = [&](glm::vec2 f) { return r.Min() + r.Size() * f; };
    auto uvAt = [&](glm::vec2 f) { return uvMin + (uvMax - uvMin) * f; };

    if (type == Type::Sliced && s && s->border != glm::vec4(0)) {
        const glm::vec4 px = s->PixelRect();
        // Borders in local units, shrunk together when the rect is smaller than they are.
        glm::vec4 b = s->border;
        // With borders of 20 + 20 in a rect 30 wide the factor is 0.75: each border takes 15 and
        // the middle column vanishes.
        const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
        const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
        const float xs[4] = {r.x, r.x + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
        const float ys[4] = {r.y, r.y + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
        // The uv cuts use the unscaled border, so a shrunken border still shows all its pixels: 20
        // of 100 pixels is 0.2 of the uv width.
        const float us[4] = {uvMin.x, uvMin.x + (uvMax.x - uvMin.x) * b.x / px.z,
                             uvMax.x - (uvMax.x - uvMin.x) * b.z / px.z, uvMax.x};
        const float vs[4] = {uvMin.y, uvMin.y + (uvMax.y - uvMin.y) * b.y / px.w,
                             uvMax.y - (uvMax.y - uvMin.y) * b.w / px.w, uvMax.y};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                if (x == 1 && y == 1 && !fillCenter) continue;
                // Skips slices with no area, such as those of a zero border or a collapsed middle.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
            }
        return;
    }
    if (type != Type::Filled) {
        vh.AddQuad(r.Min(), r.Max(), uvMin, uvMax, c);
        return;
    }
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 lo(0), hi(1);
        // Origin 1 fills from the far end (right or top): 0.25 covers 0.75 to 1. Other values fill
        // from 0 to 0.25.
        if (fillOrigin == 1)
            lo[axis] = 1 - amount;
        else
            hi[axis] = amount;
        vh.AddQuad(at(lo), at(hi), uvAt(lo), uvAt(hi), c);
        return;
    }
    // Radial wipes (every radial method draws as the full circle) around the centre.
    if (amount >= 1) {
        vh.AddQuad(r.Min(), r.Max(), uvMin, uvMax, c);
        return;
    }
    // Start angles for bottom, right, top and left, counter-clockwise from the right; the clamp
    // keeps the index inside the table.
    static const float kOrigins[4] = {-0.5f * math::kPi, 0, 0.5f * math::kPi, math::kPi};
    const float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill sweeps negatively: 0.25 gives -90
    // degrees.
    const float sweep = amount * 2 * math::kPi * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // The square's corners sit at odd multiples of 45 degrees.
    const float quarter = 0.5f * math::kPi;
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // Adds the corners inside the sweep; without them the triangles would cut straight across. The
    // range of k reaches past the extreme angles of -450 and 540 degrees. The strict comparison
    // avoids repeating a corner that equals an end.
    for (int k = -12; k <= 12; ++k) {
        const float corner = quarter * k + quarter * 0.5f;
        if (corner > lo && corner < hi) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // A clockwise sweep ends below its start, so sorting puts neighbouring edge points side by
    // side and gives the same winding in both directions.
    std::sort(angles.begin(), angles.end());
    const uint32_t centre = vh.AddVert(at(glm::vec2(0.5f)), c, uvAt(glm::vec2(0.5f)));
    uint32_t prev = 0;
    // Triangle fan around the centre; the first point only sets prev, so n points make n - 1
    // triangles.
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 f = SquareEdge(angles[i]);
        const uint32_t v = vh.AddVert(at(f), c, uvAt(f));
        if (i > 0) vh.AddTriangle(centre, prev, v);
        prev = v;
    }
}

}  // namespace engine
