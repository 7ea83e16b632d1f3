/*
 * Converts rotations between Euler degrees, quaternions and matrices, and wraps angles. Callers
 * pass and receive degrees; the factor kDeg turns them into radians around the trigonometric
 * calls.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace eng {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
float Normalize360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0.f) a += 360.f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition, and this brings it
  // back to 0.
  if (a >= 360.f) a -= 360.f;
  return a;
}
}  // namespace

Quat QuatIdentity() { return Quat(1.f, 0.f, 0.f, 0.f); }

Quat QuatFromEuler(const Vec3& e) {
  Quat qx = glm::angleAxis(e.x * kDeg, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(e.y * kDeg, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(e.z * kDeg, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
  auto M = [&](int r, int c) { return m[c][r]; };
  float sx = -M(1, 2);
  // Rounding can push the sine just past 1, for which asin gives NaN.
  sx = std::fmax(-1.f, std::fmin(1.f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    z = 0.f;
    // Here only the difference or sum of yaw and roll is defined: (90, 30, 10) comes back as about
    // (90, 20, 0).
    y = std::atan2(-M(2, 0), M(0, 0));
  }
  return Vec3(Normalize360(x / kDeg), Normalize360(y / kDeg), Normalize360(z / kDeg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return QuatIdentity();
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // forward parallel to up: pick any perpendicular right.
    x = glm::cross(Vec3(1, 0, 0), z);
    // Reached when forward lies along X as well as along up.
    if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);  // columns
  return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::fmin(1.f, d);
  return 2.f * std::acos(d) / kDeg;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// For example 190 gives -170, and both -180 and 540 give 180.
float WrapAngle180(float a) {
  a = std::fmod(a, 360.f);
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}

}  // namespace eng
