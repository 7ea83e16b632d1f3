/*
 * Ties one tip to one button: Show stores the tip, sets its icon and moves the button to the end
 * of the column, and a tap passes the tip to the opener for its kind and then frees the button.
 * isShow marks the button as taken; TipPanelProxy reads it both to find a free button and to size
 * the column.
 */
#include "ui/screens/TipBtnView.h"

#include "base/Util.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipInfo.h"
#include "refdata/RefTipGift.h"
#include "ui/screens/TipPanelProxy.h"
#include "ui/screens/TipWindowOpener.h"

TipBtnView::TipBtnView(TipPanelProxy* _tipPanel, eng::Node* _go) : go(_go), tipPanel(_tipPanel) {
  btnTip.reset(Util::GetChildControl<eng::Button>(_go, "BtnInformation"));
  imgIcon.reset(Util::GetChildControl<eng::Image>(_go, "BtnInformation/Image"));
  if (eng::Button* b = btnTip.get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

TipBtnView::~TipBtnView() {
  if (eng::Button* b = btnTip.get()) b->onClick.RemoveListeners(this);
}

void TipBtnView::Show(const std::shared_ptr<TipInfo>& tip) {
  tipInfo = tip;
  isShow = true;
  if (tip) {
    std::string icon = tip->GetIconStr(true, 0);
    eng::Image* img = imgIcon.get();
    if (img && img->spriteName() != icon) Util::SetSprite(img, icon, "UI");
  }
  if (eng::Node* n = go.get()) {
    n->SetAsLastSibling();
    n->SetActive(true);
  }
}

void TipBtnView::OnClick() {
  // Everything below may run window code; keep the tip alive through it.
  std::shared_ptr<TipInfo> tip = tipInfo;
  if (tip) {
    switch (tip->tipType) {
      case TipType::Guide: TipWindowOpener::OpenGuide(tip); break;
      case TipType::News: TipWindowOpener::OpenNews(tip); break;
      case TipType::Gift: {
        auto* gift = dynamic_cast<TipGiftInfo*>(tip.get());
        // A failed cast or a gift without its table row counts as None and ends in Recycle below.
        TipGiftType kind = gift && gift->refTipGift ? gift->refTipGift->TipGiftType : TipGiftType::None;
        if (kind == TipGiftType::GoldProduct)
          TipWindowOpener::OpenGoldItem(tip, factoryID);
        else if (kind == TipGiftType::Cash)
          TipWindowOpener::OpenCashGift(tip);
        else
          tip->Recycle();  // no window takes it, so nothing else would give it back
        break;
      }
    }
  }
  // Cleared only after the window code has run, so a tip arriving meanwhile cannot claim this
  // button and be wiped here. isShow must be false before RefreshHeight counts the buttons.
  tipInfo.reset();
  isShow = false;
  if (tipPanel) tipPanel->RefreshHeight();
  Util::SetActive(go.get(), false);
}
