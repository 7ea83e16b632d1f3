#include "ui/screens/TipNewsWindow.h"
#include "base/Lang.h"

#include "engine/log/Log.h"
#include "progression/TipNewsInfo.h"
#include "refdata/RefTipNews.h"
#include "ui/screens/TipWindowOpener.h"
#include "ui/screens/WidgetLookup.h"

namespace {
// A tapped tip button hands its tip here. Without the window the tip goes straight back, so its
// group does not count it on screen for ever.
const bool kTakesTips = [] {
  TipWindowOpener::news() = [](const std::shared_ptr<TipInfo>& tip) {
    if (TipNewsWindow* window = TipNewsWindow::Instance())
      window->OpenWindow(tip);
    else if (tip)
      tip->Recycle();
  };
  return true;
}();
}  // namespace

void TipNewsWindow::OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo) {
  std::shared_ptr<TipNewsInfo> news = std::dynamic_pointer_cast<TipNewsInfo>(_tipInfo);
  if (!news) {
    eng::Log::Error("tipNewsInfo cant be null");
    return;
  }
  // News already on show gives its tip back before it is replaced.
  if (hasOpen && tipInfo && tipInfo != _tipInfo) tipInfo->Recycle();
  tipInfo = _tipInfo;
  tipNewsInfo = std::move(news);
  if (hasOpen)
    Refresh();
  else
    WindowMgr::Instance()->OpenWindow<TipNewsWindow>();
}

void TipNewsWindow::InitCtrl() {
  TipInfoWindow<TipNewsWindow>::InitCtrl();
  txtNewsTitle.reset(WidgetLookup::Find<eng::Text>(node(), "Root/BG/txtTitle"));
  txtNewsDesc.reset(WidgetLookup::Find<eng::Text>(node(), "Root/BG/txtDesc"));
}

void TipNewsWindow::Refresh() {
  const RefTipNews* row = tipNewsInfo ? tipNewsInfo->refTipNews : nullptr;
  if (!row) return;
  if (auto* t = txtNewsTitle.get()) t->SetText(Lang::Pick(row->Title, row->TitleZh));
  if (auto* t = txtNewsDesc.get()) t->SetText(Lang::Pick(row->Desc, row->DescZh));
}

void TipNewsWindow::OnOKClick() { CloseWindow(); }

void TipNewsWindow::OnCloseClick() { CloseWindow(); }

void TipNewsWindow::RecycleTip() {
  if (tipInfo) tipInfo->Recycle();
}

void TipNewsWindow::OnPreClose() {
  TipInfoWindow<TipNewsWindow>::OnPreClose();
  tipNewsInfo.reset();
}
