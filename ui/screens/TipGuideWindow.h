#pragma once
// A hint from a guide tip. Hints about the shop and the prize wheel (and upgrades, were they
// offered) read "GO" and open that window; the others read "OK" and only close.
#include <memory>

#include "ui/TipInfoWindow.h"

class TipGuideInfo;

class TipGuideWindow : public TipInfoWindow<TipGuideWindow> {
 public:
  std::shared_ptr<TipGuideInfo> tipGuideInfo;
  eng::Weak<eng::Text> txtDesc;

  void OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo);

  void InitCtrl() override;
  void OnPreClose() override;
  void Refresh() override;
  void OnCloseClick() override;
  void OnOKClick() override;

 protected:
  void RecycleTip() override;
};
