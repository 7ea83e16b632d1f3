/*
 * Keeps a list of enabled directional lights from which Find returns the one that lights a scene.
 * The list holds plain pointers, so a light joins it once in OnEnable and leaves it in OnDisable,
 * which the destructor also calls.
 */
#include "engine/render/DirectionalLight.h"

#include <algorithm>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
std::vector<DirectionalLight*>& Lights() {
  // Never destroyed: templates cached in other statics are destroyed at exit and unregister here.
  static auto* list = new std::vector<DirectionalLight*>();
  return *list;
}
}  // namespace

DirectionalLight::~DirectionalLight() { OnDisable(); }
void DirectionalLight::OnEnable() {
  auto& l = Lights();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void DirectionalLight::OnDisable() {
  auto& l = Lights();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Without a node the light shines straight down.
Vec3 DirectionalLight::Direction() const { return node() ? node()->forward() : Vec3(0, -1, 0); }

DirectionalLight* DirectionalLight::Find(const Scene* scene) {
  for (DirectionalLight* l : Lights())
    if (l->node() && l->node()->scene() == scene && l->isActiveAndEnabled()) return l;
  // Among several lights in a scene, the one enabled earliest has won above; nullptr means none is
  // active.
  return nullptr;
}

void DirectionalLight::LoadFields(const Fields& f) {
  color = ReadColorField(f, "color", color);
  intensity = f.GetFloat("intensity", intensity);
  ambient = f.GetFloat("ambient", ambient);
}

}  // namespace eng
