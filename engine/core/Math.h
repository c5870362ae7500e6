#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

// glm's formulas are used unchanged; they are Unity's as well, so angles give Unity's numbers:
// +X right, +Y up, +Z forward, a positive yaw turns +Z toward +X, a positive pitch tips +Z down.
// On screen that frame is left-handed: view and projection matrices need glm's LH variants.

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Scalars.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Sign(float f);                    // 1 for zero, as game code expects
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float LerpAngle(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// The shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Wraps t into [0, length).
float Repeat(float t, float length);
// Goes 0 -> length -> 0 as t grows.
float PingPong(float t, float length);
bool Approximately(float a, float b);
// Critically damped approach to target; velocity is kept by the caller between calls. A
// non-positive deltaTime leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The same, with the frame's scaled delta and no speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime);

// Vectors.
float Magnitude(const glm::vec3& v);
float SqrMagnitude(const glm::vec3& v);
float Distance(const glm::vec3& a, const glm::vec3& b);
// The zero vector when the length is 1e-5 or less.
glm::vec3 Normalize(const glm::vec3& v);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
// Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
// Angle in degrees, signed as a rotation about axis would be (+Z to +X about +Y is +90).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime);

// Rotations.
// Rotates +Z onto forward with +Y as close to up as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The shortest rotation taking from's direction onto to's; identity when either is zero.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// Identity for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Degrees between two rotations, [0, 180].
float QuaternionAngle(const glm::quat& a, const glm::quat& b);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Shortest path, t clamped.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear blend along the shortest path, t clamped.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
// Applies Z, then X, then Y (q = qy * qx * qz), angles in degrees.
glm::quat FromEulerDegrees(const glm::vec3& degrees);
// Each angle in [0, 360); FromEulerDegrees of the result is the same rotation. At the poles
// (pitch +-90) the roll reads 0 and the yaw carries the rest.
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine::math
