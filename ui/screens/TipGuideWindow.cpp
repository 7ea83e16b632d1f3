/*
 * Shows a guide tip's text and icon, and on OK opens the window the hint is about, if it has one.
 * The opener installed at start-up passes a tapped tip to OpenWindow, which stores it and either
 * redraws the open window or has WindowMgr open it. Refresh and OnOKClick both go by the tip's
 * table row, so the button's label and its effect have to agree on which types lead somewhere.
 */
#include "ui/screens/TipGuideWindow.h"
#include "base/Lang.h"

#include "engine/log/Log.h"
#include "progression/TipGuideInfo.h"
#include "refdata/RefTipGuide.h"
#include "ui/screens/ShopWindow.h"
#include "ui/screens/SpinWindow.h"
#include "ui/screens/TipWindowOpener.h"
#include "ui/screens/UpgradeWindow.h"
#include "ui/screens/WidgetLookup.h"

namespace {
// A tapped tip button hands its tip here. Without the window the tip goes straight back, so its
// group does not count it on screen for ever.
const bool kTakesTips = [] {
  // Installed during static initialization; the window itself is looked up only when a tip is
  // tapped.
  TipWindowOpener::guide() = [](const std::shared_ptr<TipInfo>& tip) {
    if (TipGuideWindow* window = TipGuideWindow::Instance())
      window->OpenWindow(tip);
    else if (tip)
      tip->Recycle();
  };
  return true;
}();
}  // namespace

// Accepts only a TipGuideInfo: any other tip, or null, is logged and the hint on show stays. Both
// pointers are set before Refresh, which reads the row through tipGuideInfo.
void TipGuideWindow::OpenWindow(const std::shared_ptr<TipInfo>& _tipInfo) {
  std::shared_ptr<TipGuideInfo> guide = std::dynamic_pointer_cast<TipGuideInfo>(_tipInfo);
  if (!guide) {
    eng::Log::Error("tipGuideInfo cant be null");
    return;
  }
  // A hint already on show gives its tip back before it is replaced.
  if (hasOpen && tipInfo && tipInfo != _tipInfo) tipInfo->Recycle();
  tipInfo = _tipInfo;
  tipGuideInfo = std::move(guide);
  if (hasOpen)
    Refresh();
  else
    WindowMgr::Instance()->OpenWindow<TipGuideWindow>();
}

void TipGuideWindow::InitCtrl() {
  TipInfoWindow<TipGuideWindow>::InitCtrl();
  txtDesc.reset(WidgetLookup::Find<eng::Text>(node(), "Root/BG/txtDesc"));
}

void TipGuideWindow::Refresh() {
  const RefTipGuide* row = tipGuideInfo ? tipGuideInfo->refTipGuide : nullptr;
  // Without a row the texts and icon keep what they last showed.
  if (!row) return;
  if (auto* t = txtDesc.get()) t->SetText(Lang::Pick(row->Desc, row->DescZh));
  WidgetLookup::SetSprite(imgIcon.get(), tipGuideInfo->GetIconStr(false, 0), "UI", false);
  // These must be the same types that OnOKClick has cases for. A Shop hint reads "guide.go" and
  // opens ShopWindow; a type missing here would read "guide.ok" and still open its window.
  const bool leads = row->TipGuideType == TipGuideType::Research || row->TipGuideType == TipGuideType::Shop ||
                     row->TipGuideType == TipGuideType::Spin;
  if (auto* t = txtBtn.get()) t->SetText(Lang::Get(leads ? "guide.go" : "guide.ok"));
}

void TipGuideWindow::OnOKClick() {
  const RefTipGuide* row = tipGuideInfo ? tipGuideInfo->refTipGuide : nullptr;
  if (row) {
    switch (row->TipGuideType) {
      case TipGuideType::Spin: SpinWindow::OpenThis(); break;
      case TipGuideType::Shop: ShopWindow::OpenThis(); break;
      case TipGuideType::Research: UpgradeWindow::OpenThis(); break;
      default: break;
    }
  }
  // Closing comes last for every type, with or without a window opened above; the row is read
  // first because OnPreClose drops tipGuideInfo.
  CloseWindow();
}

void TipGuideWindow::OnCloseClick() { CloseWindow(); }

void TipGuideWindow::RecycleTip() {
  if (tipInfo) tipInfo->Recycle();
}

void TipGuideWindow::OnPreClose() {
  TipInfoWindow<TipGuideWindow>::OnPreClose();
  tipGuideInfo.reset();
}
