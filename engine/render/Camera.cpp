/*
 * Keeps a list of enabled cameras, picks the main one from it and converts between world space and
 * screen pixels. Both directions rest on FocalPixels and the node's position and rotation, so a
 * point projected to the screen and taken back with its depth lands where it began. OnEnable and
 * OnDisable maintain the list, which holds plain pointers it does not own.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"

namespace eng {

namespace {
std::vector<Camera*>& Cameras() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* list = new std::vector<Camera*>();
  return *list;
}
constexpr float kDeg = 3.14159265358979323846f / 180.f;
}  // namespace

// A camera destroyed while enabled must leave the list, or Main would follow a dangling pointer.
Camera::~Camera() { OnDisable(); }

// Enabling twice keeps a single entry.
void Camera::OnEnable() {
  auto& c = Cameras();
  if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}

void Camera::OnDisable() {
  auto& c = Cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

Camera* Camera::Main(const Scene* scene) {
  Camera* best = nullptr;
  for (Camera* c : Cameras()) {
    // A null scene accepts cameras of any scene.
    if (!c->node() || (scene && c->node()->scene() != scene) || !c->isActiveAndEnabled()) continue;
    // The strict comparison leaves a tie with the camera that was enabled first.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

Camera* Camera::Main() { return Main(Scene::Current()); }

Vec2 Camera::DefaultViewport() {
  return Vec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
}

Mat4 Camera::WorldToCameraMatrix() const {
  if (!node()) return Mat4(1.f);
  // The node's scale is left out, so depths stay in world units.
  Mat4 camToWorld = glm::translate(Mat4(1.f), node()->position()) * glm::mat4_cast(node()->rotation());
  return glm::inverse(camToWorld);
}

float Camera::FocalPixels(Vec2 viewport) const {
  // Near 0 or 180 degrees the tangent goes to zero or grows without bound. With 60 degrees and a
  // height of 1080 the result is 540 / 0.577, about 935 pixels.
  float fov = std::clamp(fieldOfView, 1.f, 179.f);
  return viewport.y * 0.5f / std::tan(fov * 0.5f * kDeg);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 viewport) const {
  Vec3 v = Vec3(WorldToCameraMatrix() * Vec4(world, 1.f));
  float f = FocalPixels(viewport);
  float z = v.z;
  // Points on the camera plane have no projection; keep them finite.
  float zz = std::fabs(z) < 1e-6f ? (z < 0.f ? -1e-6f : 1e-6f) : z;
  // Screen y grows down while camera y grows up, hence the minus. The true z is returned, not the
  // nudged divisor, so callers can still test its sign.
  return Vec3(viewport.x * 0.5f + v.x / zz * f, viewport.y * 0.5f - v.y / zz * f, z);
}

Ray Camera::ScreenPointToRay(Vec2 screen, Vec2 viewport) const {
  float f = FocalPixels(viewport);
  Vec3 dirCam((screen.x - viewport.x * 0.5f) / f, (viewport.y * 0.5f - screen.y) / f, 1.f);
  Ray r;
  r.origin = node() ? node()->position() : Vec3(0.f);
  Quat q = node() ? node()->rotation() : QuatIdentity();
  r.direction = glm::normalize(q * dirCam);
  return r;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, Vec2 viewport) const {
  float f = FocalPixels(viewport);
  // Undoes the projection: the pixel offset over the focal length is x/z or y/z, and multiplying
  // by the depth restores x or y.
  Vec3 cam((screen.x - viewport.x * 0.5f) / f * screen.z, (viewport.y * 0.5f - screen.y) / f * screen.z, screen.z);
  Vec3 origin = node() ? node()->position() : Vec3(0.f);
  Quat q = node() ? node()->rotation() : QuatIdentity();
  return origin + q * cam;
}

void Camera::LoadFields(const Fields& f) {
  fieldOfView = f.GetFloat("fieldOfView", fieldOfView);
  nearClipPlane = f.GetFloat("nearClipPlane", nearClipPlane);
  farClipPlane = f.GetFloat("farClipPlane", farClipPlane);
  backgroundColor = ReadColorField(f, "backgroundColor", backgroundColor);
  skyGradient = f.GetBool("skyGradient", skyGradient);
  skyTop = ReadColorField(f, "skyTop", skyTop);
  skyHorizon = ReadColorField(f, "skyHorizon", skyHorizon);
  depth = static_cast<int>(f.GetInt("depth", depth));
  cullingMask = static_cast<uint32_t>(f.GetInt("cullingMask", static_cast<int64_t>(cullingMask)));
}

}  // namespace eng
