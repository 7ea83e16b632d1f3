// libFuzzer target: any text as a prefab (the window, mould and scene template format): parsed,
// its components built with their fields, then cloned into a scene the way the object pool and
// the window manager clone templates.
#include "engine/assets/Prefabs.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshWorld();
  std::unique_ptr<eng::Node> tmpl = eng::Prefabs::Build(fuzz::Text(data, size), "fuzz");
  if (!tmpl) return 0;
  eng::Scene scene;
  eng::Scene::SetCurrent(&scene);
  eng::Node* clone = scene.Instantiate(*tmpl, nullptr);
  FUZZ_CHECK(clone != nullptr);
  clone->SetActive(false);
  clone->SetActive(true);
  eng::Scene::SetCurrent(nullptr);
  return 0;
}
