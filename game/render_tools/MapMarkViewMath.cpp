/*
 * Turns world marks into flat positions, angles and icon sizes, and loads the icons' pixels. A
 * round map takes one heading, turns each mark's offset into that heading's frame and clamps it to
 * a circle; the screen view uses HudPlacement and HudIconSize instead. The placement functions
 * keep no state.
 */
#include "game/render_tools/MapMarkViewMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace map_mark_view {

namespace {
// The cut-off keeps a zero or tiny vector from being divided by its length.
glm::vec3 NormalisedOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len <= 0.00001f ? glm::vec3(0) : v / len;
}
}  // namespace

glm::vec3 FlatHeading(const engine::Transform* reference) {
    if (!reference) return {0, 0, 1};
    glm::vec3 f = reference->Forward();
    f.y = 0;
    return NormalisedOrZero(f);
}

glm::vec3 Heading(const engine::Transform* reference) {
    return reference ? NormalisedOrZero(reference->Forward()) : glm::vec3(0, 0, 1);
}

glm::vec2 RotatedOffset(const glm::vec3& mark, const glm::vec3& p, const glm::vec3& f) {
    // The inverse carries f onto +z: with p at the origin and f along +x, a mark at x 5 comes out
    // as (0, 5), straight ahead.
    const glm::quat inverse = glm::inverse(engine::math::LookRotation(f, {0, 1, 0}));
    const glm::vec3 r = inverse * glm::vec3(mark.x - p.x, 0, mark.z - p.z);
    return {r.x, r.z};
}

bool ClampToCircle(glm::vec2& position, float radius, bool showOnBorder) {
    const float len = glm::length(position);
    if (len <= radius) return true;
    if (!showOnBorder) return false;
    // A position of (30, 40) has length 50, so a radius of 25 pulls it to (15, 20).
    position = len <= 0.00001f ? glm::vec2(0) : position / len * radius;
    return true;
}

float YawDegrees(const glm::vec3& f) {
    float yaw = engine::math::ToEulerDegrees(engine::math::LookRotation(f, {0, 1, 0})).y;
    // fmod keeps the sign, so a negative yaw still needs a full turn added: -90 becomes 270.
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0 ? yaw + 360.0f : yaw;
}

glm::vec2 HudPlacement(const glm::vec3& v, float m) {
    // The clamp needs m to be at most 0.5, or its lower bound would pass its upper one.
    const auto clamp = [m](float x) { return std::clamp(x, m, 1 - m); };
    if (v.z > 0) return {clamp(v.x), clamp(v.y)};
    // Mirrored through the centre, then stretched until the longer axis reaches the edge: (0.4,
    // 0.3) mirrors to (0.6, 0.7), stretches to (0.5, 1) about the centre and lands at (0.75, 0.95)
    // with a margin of 0.05. An exact centre point has no direction and stays there.
    const float a = clamp(1 - v.x), b = clamp(1 - v.y);
    glm::vec2 d(2 * a - 1, 2 * b - 1);
    const float len = glm::length(d);
    d = len <= 0.00001f ? glm::vec2(0) : d / len;
    if (std::fabs(d.x) < std::fabs(d.y))
        d = {d.x / std::fabs(d.y), d.y > 0 ? 1.0f : -1.0f};
    else if (d.y != 0)
        d = {d.x > 0 ? 1.0f : -1.0f, d.y / std::fabs(d.x)};
    return {clamp(0.5f + 0.5f * d.x), clamp(0.5f + 0.5f * d.y)};
}

float HudIconSize(const glm::vec3& reference, const glm::vec3& mark, glm::vec2 sizes, glm::vec2 distances) {
    const float nearD = distances.x, farD = distances.y;
    float t = 0;
    if (nearD != farD) {
        const float d = glm::length(glm::vec2(mark.x - reference.x, mark.z - reference.z));
        t = std::clamp((d - nearD) / (farD - nearD), 0.0f, 1.0f);
    }
    // With sizes (20, 60) and distances (10, 50), a mark 20 away has t 0.25 and size 50. Equal
    // distances leave t at 0, which gives sizes.y.
    return sizes.x + (sizes.y - sizes.x) * (1 - t);
}

bool LoadIconPixels(const std::string& address, const std::string& who, std::shared_ptr<engine::Texture2D>& texture,
                    glm::vec4& rect) {
    texture.reset();
    if (address.empty()) return false;
    std::string error;
    auto asset = engine::ContentDatabase::Get().LoadAsset(address, engine::Sprite::StaticType(), error);
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset);
    if (sprite) texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite->GetTexture());
    // A placeholder texture counts as a miss too. The rect is written only on success, so callers
    // must check the result before reading it.
    if (!texture || texture->IsPlaceholder()) {
        GT_LOG_ERROR(who << ": icon '" << address << "' does not load" << (error.empty() ? "" : " (" + error + ")")
                         << "; it draws blank");
        texture.reset();
        return false;
    }
    rect = sprite->PixelRect();
    return true;
}

}  // namespace map_mark_view
