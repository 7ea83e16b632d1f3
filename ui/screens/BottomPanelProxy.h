#pragma once
// The bottom bar of the main screen: the world arrows, the collect button with the uncollected
// money, and the shop, upgrade, achievement and mission buttons with their badges.
#include "base/Box.h"
#include "engine/core/Object.h"

namespace eng {
class Node;
class Button;
class Text;
class ParticleFx;
}  // namespace eng

class BottomPanelProxy {
 public:
  explicit BottomPanelProxy(eng::Node* item);
  ~BottomPanelProxy();
  BottomPanelProxy(const BottomPanelProxy&) = delete;
  BottomPanelProxy& operator=(const BottomPanelProxy&) = delete;

  eng::Weak<eng::Button> btnPre;
  eng::Weak<eng::Button> btnNext;
  eng::Weak<eng::Button> btnCollect;
  eng::Weak<eng::Button> btnShop;
  eng::Weak<eng::Button> btnUpgrade;
  eng::Weak<eng::Button> btnAchievement;
  eng::Weak<eng::Button> btnMission;
  eng::Weak<eng::Text> txtCollect;
  eng::Weak<eng::ParticleFx> ParMoney;
  eng::Weak<eng::Node> ItemGO;
  eng::Weak<eng::Node> achTipTR;
  eng::Weak<eng::Node> missionTipTR;
  eng::Weak<eng::Text> txtAchTip;
  eng::Weak<eng::Text> txtMissionTip;

  void InitView();
  // The world arrows for the current world.
  void SetViewLv();
  void OnOpen();
  void OnClose();
  void PreOnClick();
  void NextOnClick();
  void CollectClick();
  void OnBtnShopClick();
  void OnBtnUpgradeClick();
  void OnBtnAchievementClick();
  void OnBtnMissionClick();
  void TempMoneyChange(const Objs& objs);
  void OnWorldChange(const Objs& objs);
  void OnShowButtonClick(const Objs& objs);
  void OnMissionTip(const Objs& objs);
  void OnAchievementCanComplete(const Objs& objs);
  void OnAchievementProfitChange(const Objs& objs);
  void RefreshMissionTip();
  void RefreshAchievement();

 private:
  void ShowFunctionButtons(bool b);
  bool open_ = false;
};
