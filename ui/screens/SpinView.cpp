/*
 * Shows one wheel slot: SetData turns the slot's node to its angle, fills in icon and amount from
 * the reward and makes it visible, and Clear hides it.
 */
#include "ui/screens/SpinView.h"

#include "base/AcNumMgr.h"
#include "engine/core/Node.h"
#include "engine/text/NumText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/SpinInfo.h"
#include "refdata/RefSpin.h"
#include "ui/screens/WidgetLookup.h"

SpinView::SpinView(eng::Node* _itemGO) {
  ItemGO.reset(_itemGO);
  imgIcon.reset(WidgetLookup::Find<eng::Image>(_itemGO, "Image"));
  txtCount.reset(WidgetLookup::Find<eng::Text>(_itemGO, "Text"));
}

void SpinView::SetData(std::shared_ptr<SpinInfo> _spinInfo, float _angle) {
  spinInfo = std::move(_spinInfo);
  angle = _angle;
  // The slot's info and angle are stored before this check, so SpinWindow can still find the
  // winning angle when the node is gone.
  eng::Node* n = ItemGO.get();
  if (!n) return;
  n->SetLocalEulerAngles(eng::Vec3(0.f, 0.f, angle));
  if (spinInfo && spinInfo->refSpin) {
    const double value = spinInfo->GetRewardValue();
    if (spinInfo->refSpin->RewardType == RewardType::Diamond) {
      WidgetLookup::SetSprite(imgIcon.get(), "diamond_11", "UI", false);
      if (auto* t = txtCount.get()) t->SetText(eng::ToText(value));
    } else {
      WidgetLookup::SetSprite(imgIcon.get(), "coin_02", "UI", false);
      if (auto* t = txtCount.get()) t->SetText(AcNumMgr::ACNum(value, false, 3));
    }
  }
  n->SetActive(true);
}

// Hides the node and leaves spinInfo and angle at their last values.
void SpinView::Clear() {
  if (eng::Node* n = ItemGO.get()) n->SetActive(false);
}
