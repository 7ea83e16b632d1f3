#pragma once
// A piece of news from a news tip: a headline and its story; either button closes it.
#include <memory>

#include "ui/TipInfoWindow.h"

class TipNewsInfo;

class TipNewsWindow : public TipInfoWindow<TipNewsWindow> {
 public:
  std::shared_ptr<TipNewsInfo> tipNewsInfo;
  eng::Weak<eng::Text> txtNewsTitle;
  eng::Weak<eng::Text> txtNewsDesc;

  void OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo);

  void InitCtrl() override;
  void OnPreClose() override;
  void Refresh() override;
  void OnCloseClick() override;
  void OnOKClick() override;

 protected:
  void RecycleTip() override;
};
