#pragma once
// The upgrade window: the global upgrades in two tabs, Common (paid with money) and Epic (paid
// with diamonds). It always opens on Common; the visible rows follow the balances while it is
// open (money refreshes the Common rows, diamonds the Epic rows).
#include <memory>
#include <utility>
#include <vector>

#include "base/Box.h"
#include "refdata/RefEnums.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/UpgradePanelProxy.h"

namespace eng {
class Button;
}

// What a clone copies from its template: the values a prefab or the template's owner set, copied whole.
struct UpgradeWindowSettings {
  UpgradeType upgradeType = UpgradeType::Common;

  bool operator==(const UpgradeWindowSettings&) const = default;
};

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow>, public UpgradeWindowSettings {
 public:
  UpgradeWindow() = default;
  // Windows are cloned from their template before their creation step: the copy starts empty.
  UpgradeWindow(const UpgradeWindow& other);
  ~UpgradeWindow() override;

  eng::Button* btnClose = nullptr;
  std::unique_ptr<UpgradePanelProxy> common;
  std::unique_ptr<UpgradePanelProxy> epic;
  // Title button -> tab, in the order the tabs were made.
  std::vector<std::pair<eng::Button*, UpgradePanelProxy*>> DicTitles;

  void InitCtrl() override;
  std::unique_ptr<UpgradePanelProxy> InitProxy(const char* itemPath, const char* btnPath, UpgradeType type);
  void OnOpen() override;
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnTitleClick(eng::Button* btnTitle);
  void GoldChange(const Objs& objs);
  void DiamondChange(const Objs& objs);
  void OnCloseClick();
};
