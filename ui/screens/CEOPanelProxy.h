#pragma once
// The CEO button of the main screen's left column; it opens the CEO window.
#include "engine/core/Object.h"

namespace eng {
class Node;
class RectTransform;
class GridLayoutGroup;
class Button;
}  // namespace eng

class CEOPanelProxy {
 public:
  explicit CEOPanelProxy(eng::Node* _itemGO);
  ~CEOPanelProxy();
  CEOPanelProxy(const CEOPanelProxy&) = delete;
  CEOPanelProxy& operator=(const CEOPanelProxy&) = delete;

  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::RectTransform> rectTr;
  eng::Weak<eng::GridLayoutGroup> gridLayout;
  eng::Weak<eng::Button> btnCEO;
  // A second CEO button laid out in the template; kept hidden.
  eng::Weak<eng::Node> ceoBtnTemplate;

  void SetView(bool active);
  void SetData();
  void ClearData();
  void OnBtnCEOClick();
};
