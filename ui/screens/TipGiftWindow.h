#pragma once
// A cash gift from a tip: take it (OK, shown two seconds after the window opens) or watch a
// rewarded ad for ten times as much. Closing takes nothing.
#include <memory>

#include "engine/routine/Routine.h"
#include "ui/TipInfoWindow.h"

class TipGiftInfo;

class AnimText;

class TipGiftWindow : public TipInfoWindow<TipGiftWindow> {
 public:
  std::shared_ptr<TipGiftInfo> tipGiftInfo;
  eng::Weak<eng::Image> imgRewardIcon;
  eng::Weak<eng::Image> imgCountIcon;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Text> txtRewardCount;
  // Counts the amount up as the offer opens.
  eng::Weak<AnimText> rewardCount;
  int factoryID = 0;
  double reward = 0.0;
  float adMul = 10.f;
  eng::Weak<eng::Button> btnAD;
  eng::Weak<eng::Image> imgAD;
  eng::Weak<eng::Text> txtAdMul;
  eng::Weak<eng::Text> txtADReward;
  eng::RoutineHandle coDelay;

  void OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo);

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnPreClose() override;
  void Refresh() override;
  void OnCloseClick() override;
  void OnOKClick() override;

  void OnADClick();
  void SuccessAD();
  void CollectReward(float mul);

 protected:
  void RecycleTip() override;

 private:
  eng::Routine DelayShowBtn();
};
