#pragma once
// Vector and rotation helpers in the engine's convention: left-handed, Y up, Z forward, X right;
// Euler angles in degrees applied Z, then X, then Y (R = Ry * Rx * Rz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat QuatFromEuler(const Vec3& eulerDegrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Rotation that turns +Z toward forward with +Y as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat QuatIdentity();
// Angle between two rotations in degrees.
float QuatAngle(const Quat& a, const Quat& b);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Inline: the battle measures it for every enemy of a floor whenever a shot aims or lands.
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }
// Angle wrapped into (-180, 180].
float WrapAngle180(float degrees);

}  // namespace eng
