/*
 * Holds a colour as four floats and converts it to and from glm::vec4 without clamping.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

// RGBA in 0..1, as content files store colours.
struct Color {
    // Keep these adjacent and in this order: FieldCodec passes the address of r as an array of
    // four floats.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    // Compares floats exactly, so colours differing only by rounding are unequal.
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace engine
