#pragma once
// One tab of the upgrade window: a recycling list of the tab's upgrades. Selecting the tab
// reloads its rows from the upgrade manager and scrolls it back to the top a frame later.
#include <vector>

#include "engine/core/Object.h"
#include "refdata/RefEnums.h"

namespace eng {
class Node;
class RecycleList;
class ScrollRect;
}  // namespace eng
class UpgradeInfo;
class UpgradeView;

class UpgradePanelProxy {
 public:
  UpgradePanelProxy(eng::Node* _ItemGO, UpgradeType _upgradeType);

  eng::Node* ItemGO = nullptr;
  UpgradeType upgradeType = UpgradeType::Common;
  eng::Node* viewTemplate = nullptr;
  eng::RecycleList* circularScroll = nullptr;
  eng::ScrollRect* SR = nullptr;
  std::vector<UpgradeView*> viewList;
  std::vector<UpgradeInfo*> infoList;

  void SetData();
  void OnOpen();
  void OnClose();
  void ScrollCallBack(eng::Node* cell, int ID);
  void RefreshList();

 private:
  eng::Weak<eng::ScrollRect> scrollRef_;
};
