#pragma once
// The timer column of the main screen: one row per running boost (automatic collection, speed
// boost, double income), each counting down once a second.
#include <memory>
#include <vector>

#include "base/Box.h"
#include "engine/core/Object.h"
#include "ui/screens/FlyRewardType.h"
#include "ui/screens/TimeProgressView.h"

namespace eng {
class Node;
class RectTransform;
class GridLayoutGroup;
}  // namespace eng

class TimePanelProxy {
 public:
  explicit TimePanelProxy(eng::Node* _itemGO);
  ~TimePanelProxy();
  TimePanelProxy(const TimePanelProxy&) = delete;
  TimePanelProxy& operator=(const TimePanelProxy&) = delete;

  eng::Weak<eng::Node> ItemGO, Trans;
  eng::Weak<eng::RectTransform> rectTr;
  eng::Weak<eng::GridLayoutGroup> gridLayout;
  float curTime = 0.f;
  float refreshTime = 1.0f;
  std::vector<std::unique_ptr<TimeProgressView>> viewList;
  int activeCount = -1;

  void SetView(bool active);
  void SetData();
  void ClearData();
  void AutoCollectOpen(const Objs& objs);
  void SpeedBoostOpen(const Objs& objs);
  void DoubleIncomeOpen(const Objs& objs);
  TimeProgressView* GetTimerView(FlyRewardType type);
  void Update();
  void RefreshHeight();

 private:
  void ShowRow(FlyRewardType type, bool show);
  bool registered_ = false;
};
