/*
 * Keeps one UI root alive and maps window types to its four canvas nodes. Awake finds the canvases
 * by name among the root's nodes, and SortWindow then uses CanvasFor to parent a window under the
 * right one.
 */
#include "ui/UIRootTwoD.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

void UIRootTwoD::Awake() {
  // A second root destroys its own node and leaves the registered instance untouched.
  if (UIRootTwoD* existing = s_instance.get(); existing && existing != this) {
    eng::Log::Info(" UIRoot2D Already Awaked !!! ");
    eng::Node::Destroy(node());
    return;
  }
  s_instance.reset(this);
  normalCanvas.reset(node()->Find(normalName));
  modalCanvas.reset(node()->Find(modalName));
  tipCanvas.reset(node()->Find(tipName));
  systemCanvas.reset(node()->Find(systemName));
}

// A missing field keeps the current name. Names must be loaded before Awake, which looks the
// canvases up by them.
void UIRootTwoD::LoadFields(const eng::Fields& f) {
  normalName = f.GetString("normalCanvas", normalName);
  modalName = f.GetString("modalCanvas", modalName);
  tipName = f.GetString("tipCanvas", tipName);
  systemName = f.GetString("systemCanvas", systemName);
}

eng::Node* UIRootTwoD::CanvasFor(WindowType winType) const {
  switch (winType) {
    case WindowType::Normal: return normalCanvas.get();
    case WindowType::Modal: return modalCanvas.get();
    case WindowType::Tips: return tipCanvas.get();
    case WindowType::System: return systemCanvas.get();
  }
  return nullptr;
}

void UIRootTwoD::SortWindow(eng::Node* winTransform, WindowType winType) {
  if (!winTransform) return;
  // With no canvas for the type, the window keeps its present parent.
  if (eng::Node* canvas = CanvasFor(winType)) winTransform->SetParent(canvas, false);
}

UIRootTwoD* UIRootTwoD::Create() {
  eng::Scene* scene = eng::Scene::Current();
  if (!scene) return nullptr;
  eng::Node* root = scene->CreateNode("UIRoot");
  const char* names[] = {"NormalCanvas", "ModalCanvas", "TipCanvas", "SystemCanvas"};
  for (int i = 0; i < 4; ++i) {
    eng::Node* c = root->CreateChild(names[i]);
    c->AddComponent<eng::RectTransform>();
    auto* canvas = c->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::RenderMode::ScreenSpaceOverlay);
    // Sorting orders come out as 0, 10, 20 and 30, so later names draw on top.
    canvas->SetSortingOrder(i * 10);
    c->AddComponent<eng::CanvasScaler>();
  }
  // Added last, so the canvases already exist when Awake searches for them.
  return root->AddComponent<UIRootTwoD>();
}
