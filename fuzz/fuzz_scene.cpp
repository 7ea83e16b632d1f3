// libFuzzer target: any text as the start scene (scenes/Main): every child becomes a root of a
// live scene, as the host builds it, and the game runs a few frames on it.
#include "engine/assets/Prefabs.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshWorld();
  std::unique_ptr<eng::Node> tmpl = eng::Prefabs::Build(fuzz::Text(data, size), "scenes/Main");
  if (!tmpl) return 0;
  {
    eng::Scene scene;
    eng::Scene::SetCurrent(&scene);
    for (auto& child : tmpl->children()) scene.Instantiate(*child, nullptr);
    for (int i = 0; i < 3; ++i) scene.Step(1.f / 30.f);
    eng::Scene::SetCurrent(nullptr);
  }
  SingletonRegistry::ResetAllForTests();
  return 0;
}
