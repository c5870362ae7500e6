/*
 * Scalar, vector and quaternion helpers that keep no state between calls; the velocity that
 * SmoothDamp updates belongs to its caller. Angles are passed in and returned in degrees and
 * become radians just around the trigonometric calls. The functions on wrapped angles rest on
 * DeltaAngle, which rests on Repeat. Normalize gives zero for a tiny vector, and the rotation
 * builders test for that zero to fall back to identity. The short SmoothDamp forms also read the
 * frame's delta from Time, so their result depends on the current frame.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"

namespace engine::math {

float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Sign(float f) {
    return f >= 0 ? 1.0f : -1.0f;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Takes the short way round and leaves the result unwrapped: from 350 to 10 the delta is 20, so t
// = 0.5 gives 360, not 0.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on target once it is within reach prevents overshoot. A negative maxDelta fails this
    // test and moves away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns target as given, so the value may jump by a full turn: from 350 toward 10, a
    // maxDelta of 30 gives 10, while 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which the next
    // line turns into -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Repeat(float t, float length) {
    // The negated test also catches a NaN length.
    if (!(length > 0)) return 0;
    // floor, unlike truncation, carries negative t upward: -30 over 360 gives -30 + 360 = 330.
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0)) return 0;
    t = Repeat(t, length * 2);
    // With length 3 and t 4, the wrap over 6 leaves 4, and 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude. The tiny floor is needed because the
    // comparison is strict: without it two zeros would count as different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_TRUE_MIN * 8);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp and stays below 1 for positive x, so a long frame
    // still decays: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // The speed limit works by pulling the working target nearer to current; originalTo keeps the
    // real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the real target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output now equals originalTo, so velocity becomes 0 and the next call starts from rest.
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::DeltaTime());
}

float Magnitude(const glm::vec3& v) {
    return std::sqrt(glm::dot(v, v));
}
float SqrMagnitude(const glm::vec3& v) {
    return glm::dot(v, v);
}
float Distance(const glm::vec3& a, const glm::vec3& b) {
    return Magnitude(a - b);
}

glm::vec3 Normalize(const glm::vec3& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : glm::vec3(0);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    // An infinite maxLength leaves v as it is, which the vector SmoothDamp relies on when it has
    // no speed limit.
    if (SqrMagnitude(v) > maxLength * maxLength) return Normalize(v) * maxLength;
    return v;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 to = target - current;
    float sq = SqrMagnitude(to);
    // The zero test prevents 0 / 0 below. The sign of maxDelta is checked because squaring would
    // hide it; a negative one moves away from target.
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(sq) * maxDelta;
}

glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Both atan2 arguments scale with the product of the two lengths, which cancels, so the inputs
// need not be unit vectors.
float Angle(const glm::vec3& from, const glm::vec3& to) {
    if (SqrMagnitude(from) * SqrMagnitude(to) < 1e-30f) return 0;
    // atan2 keeps small angles that acos of a rounded cosine would flatten to 0.
    return std::atan2(Magnitude(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

// axis decides just the sign; the angle is not measured in the plane perpendicular to it.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float unsignedAngle = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < FLT_EPSILON) return glm::vec3(0);
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 * 2 = 3 along X.
    return onNormal * (glm::dot(v, onNormal) / sq);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    // normal must have unit length, or the factor 2 no longer mirrors: (1, -1, 0) off (0, 1, 0)
    // gives (1, 1, 0).
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length of the offset, not each axis, so the speed limit does not bend the path.
    glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    glm::vec3 clampedTarget = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = clampedTarget + (change + temp) * exp;
    // A positive dot means output lies beyond target as seen from current.
    if (glm::dot(target - current, output - target) > 0) {
        output = target;
        velocity = glm::vec3(0);
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::DeltaTime());
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Normalize(forward);
    if (f == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    // The order matters: Y cross Z is +X, so swapping the operands would point right to the left.
    glm::vec3 r = glm::cross(up, f);
    float rl = Magnitude(r);
    if (rl <= 1e-6f) return FromToRotation(glm::vec3(0, 0, 1), f);  // up parallel to forward
    r /= rl;
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where +X, +Y and +Z go
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Normalize(from), b = Normalize(to);
    if (a == glm::vec3(0) || b == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    float d = glm::dot(a, b);
    // Near this case both 1 + d and the cross product vanish, leaving the general formula below
    // nothing to normalise.
    if (d < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to a.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        // a lies along X, so its cross product with X is almost zero; Y is then a usable choice.
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        axis = Normalize(axis);
        return glm::quat(0, axis.x, axis.y, axis.z);
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) is the half-angle quaternion times a common factor, which normalising
    // removes: for 90 degrees, (1, 1) becomes (0.707, 0.707).
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 n = Normalize(axis);
    if (n == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

float QuaternionAngle(const glm::quat& a, const glm::quat& b) {
    // From the relative rotation: acos of the dot reads every turn under ~0.2 degrees as 0.
    glm::quat d = glm::conjugate(a) * b;
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // q and -q are the same rotation, so the sign of w is dropped; this keeps the angle at 180 or
    // less.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = QuaternionAngle(from, to);
    if (angle == 0) return to;
    // With 90 degrees to go and a maxDegrees of 30, t is 1/3; the cap at 1 stops the turn at to.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat end = b;
    float c = glm::dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (c < 0) {
        end = -b;
        c = -c;
    }
    // sin(theta) is close to 0 here and would be a divisor below, so nearly equal rotations are
    // blended linearly.
    if (c > 1.0f - 1e-6f) return glm::normalize(a + (end - a) * t);
    float theta = std::acos(c);
    float s = std::sin(theta);
    return glm::normalize((std::sin((1 - t) * theta) / s) * a + (std::sin(t * theta) / s) * end);
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    glm::quat end = glm::dot(a, b) < 0 ? -b : b;
    glm::quat q = a * (1 - t) + end * t;
    float len = glm::length(q);
    // Unit inputs with a non-negative dot blend to a length of at least 0.707, so the identity
    // fallback is for degenerate input.
    return len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
}

glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = degrees * kDeg2Rad;
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    auto f = static_cast<float>(r);
    // Narrowing to float can round up to 360: -1e-9 becomes 359.999999999 and then 360.0f, which
    // must read 0.
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;  // also turns -0 into 0
}
}  // namespace

glm::vec3 ToEulerDegrees(const glm::quat& qIn) {
    // R = Ry * Rx * Rz. Work in double: the poles are badly conditioned in float.
    double len = std::sqrt(double(qIn.w) * qIn.w + double(qIn.x) * qIn.x + double(qIn.y) * qIn.y +
                           double(qIn.z) * qIn.z);
    if (len < 1e-12) return glm::vec3(0);
    double w = qIn.w / len, x = qIn.x / len, y = qIn.y / len, z = qIn.z / len;
    // Matrix entries, row then column.
    double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
    double m12 = 2 * (y * z - w * x);
    double m20 = 2 * (x * z - w * y), m21 = 2 * (y * z + w * x), m22 = 1 - 2 * (x * x + y * y);
    // The forward column is (cos p sin y, -sin p, cos p cos y): it gives the yaw unless it points
    // straight up or down, where the roll is taken as 0 and the right column gives the yaw.
    double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // With no roll the right column is (cos y, 0, -sin y), hence -m20 and m00 at the poles.
    double yaw = cosPitch < 1e-6 ? std::atan2(-m20, m00) : std::atan2(m02, m22);
    // Undo the yaw: Ry(-yaw) * R = Rx(p) * Rz(r), whose entries give pitch and roll without
    // dividing by cos p.
    double cy = std::cos(yaw), sy = std::sin(yaw);
    // These are cos r, -sin r and cos p. Undoing the yaw leaves the middle row alone, so m12
    // already holds -sin p.
    double a00 = cy * m00 - sy * m20, a01 = cy * m01 - sy * m21, a22 = sy * m02 + cy * m22;
    double pitch = std::atan2(-m12, a22);
    double roll = std::atan2(-a01, a00);
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return glm::vec3(WrapDegrees(pitch * kToDeg), WrapDegrees(yaw * kToDeg), WrapDegrees(roll * kToDeg));
}

}  // namespace engine::math
