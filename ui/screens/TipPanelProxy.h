#pragma once
// The tip column of the main screen: one button per tip on screen, newest last. Buttons are
// reused; a new one is cloned from the template only when every button is showing.
#include <memory>
#include <vector>

#include "base/Box.h"
#include "engine/core/Object.h"
#include "ui/screens/TipBtnView.h"

namespace eng {
class Node;
class RectTransform;
class GridLayoutGroup;
}  // namespace eng

class TipPanelProxy {
 public:
  explicit TipPanelProxy(eng::Node* _itemGO);
  ~TipPanelProxy();
  TipPanelProxy(const TipPanelProxy&) = delete;
  TipPanelProxy& operator=(const TipPanelProxy&) = delete;

  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::RectTransform> rectTr;
  eng::Weak<eng::GridLayoutGroup> gridLayout;
  eng::Weak<eng::Node> templateView;
  std::vector<std::unique_ptr<TipBtnView>> viewList;
  int activeCount = -1;

  void SetView(bool active);
  void SetData();
  void ClearData();
  void ShowTip(const Objs& objs);
  TipBtnView* GetTipView();
  void RefreshHeight();

 private:
  bool registered_ = false;
};
