/*
 * Writes the remaining time of one boost into its row, asking AutoRewardMgr afresh at each
 * Refresh, so the row keeps no countdown of its own.
 */
#include "ui/screens/TimeProgressView.h"

#include "base/ToolMgr.h"
#include "base/Util.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/AutoRewardMgr.h"

TimeProgressView::TimeProgressView(eng::Node* _itemGO, FlyRewardType _type) : ItemGO(_itemGO), FLyType(_type) {
  imgIcon.reset(Util::GetChildControl<eng::Image>(_itemGO, "Icon"));
  txtTime.reset(Util::GetChildControl<eng::Text>(_itemGO, "Text"));
}

void TimeProgressView::Show(bool show) {
  IsShow = show;
  // The text is set before the node is switched on, so the row does not appear with an old time.
  Refresh();
  Util::SetActive(ItemGO.get(), show);
}

void TimeProgressView::Refresh() {
  AutoRewardMgr* boosts = AutoRewardMgr::Instance();
  float s = 0.f;
  switch (FLyType) {
    case FlyRewardType::AutoCollect: s = static_cast<float>(boosts->GetCollectTime()); break;
    case FlyRewardType::Boost: s = static_cast<float>(boosts->GetBoostTime()); break;
    case FlyRewardType::DoubleIncome: s = static_cast<float>(boosts->GetDoubleTime()); break;
    // Other types keep s at 0.
    default: break;
  }
  Util::SetText(txtTime.get(), ToolMgr::GetTimeDesc(s, true));
}
