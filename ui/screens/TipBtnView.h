#pragma once
// One tip button of the main screen's tip column: shows a tip's icon and opens its window.
#include <memory>

#include "engine/core/Object.h"

namespace eng {
class Node;
class Button;
class Image;
}  // namespace eng

class TipInfo;
class TipPanelProxy;

class TipBtnView {
 public:
  TipBtnView(TipPanelProxy* _tipPanel, eng::Node* _go);
  ~TipBtnView();
  TipBtnView(const TipBtnView&) = delete;
  TipBtnView& operator=(const TipBtnView&) = delete;

  eng::Weak<eng::Node> go;
  std::shared_ptr<TipInfo> tipInfo;
  bool isShow = false;
  eng::Weak<eng::Button> btnTip;
  eng::Weak<eng::Image> imgIcon;
  // The factory a gold item belongs to; the main screen has none.
  int factoryID = 0;
  TipPanelProxy* tipPanel = nullptr;

  void Show(const std::shared_ptr<TipInfo>& tip);
  void OnClick();
};
