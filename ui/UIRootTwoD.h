#pragma once
// The UI root with its four screen-space layers, drawn in this order: normal, modal, tips, system.
#include "engine/core/Component.h"
#include "ui/WindowEnums.h"

class UIRootTwoD : public eng::ComponentT<UIRootTwoD> {
 public:
  static UIRootTwoD* Instance() { return s_instance.get(); }
  eng::Weak<eng::Node> normalCanvas;
  eng::Weak<eng::Node> modalCanvas;
  eng::Weak<eng::Node> tipCanvas;
  eng::Weak<eng::Node> systemCanvas;

  // Attaches the window under its layer's canvas, keeping its local position.
  void SortWindow(eng::Node* winTransform, WindowType winType);
  // The canvas node of a layer (nullptr for an unknown one).
  eng::Node* CanvasFor(WindowType winType) const;

  // Canvas names inside the root, in layer order; LoadFields may rename them.
  std::string normalName = "NormalCanvas", modalName = "ModalCanvas", tipName = "TipCanvas",
              systemName = "SystemCanvas";
  void LoadFields(const eng::Fields& f) override;

  // Builds a UI root with its four canvases in the current scene (tests and code-built scenes).
  static UIRootTwoD* Create();

 protected:
  void Awake() override;

 private:
  static inline eng::Weak<UIRootTwoD> s_instance{};
};
