/*
 * Runs one hint's cycle: Init starts the wait, m_Update counts it down and sets canUse, Use clears
 * that and shows the hint, Recycle starts the wait again. While the hint is shown, curTime is 0
 * and canUse false, so its tick stands still until Recycle.
 */
#include "progression/TipGuideInfo.h"

#include "base/Send.h"
#include "engine/time/Time.h"
#include "progression/TipGuide.h"
#include "refdata/RefTipGuide.h"

void TipGuideInfo::Init(TipGuide* _tipGuide, TipType _type, const RefTipGuide* _refTipGuide) {
  TipInfo::Init(_type);
  tipGuide = _tipGuide;
  refTipGuide = _refTipGuide;
  canUse = false;
  curTime = refTipGuide ? refTipGuide->Time : 0.f;
}

void TipGuideInfo::Use() {
  canUse = false;
  if (tipGuide) tipGuide->ChangeShowCount(1);
  // shared_from_this needs a shared_ptr owner, which TipGuide::InitDic provides through
  // make_shared; without one it throws.
  Send::SendMsg(SendType::ShowTip, std::shared_ptr<TipInfo>(shared_from_this()));
}

// canUse stays false here; only the finished cool-down sets it.
void TipGuideInfo::Recycle() {
  curTime = refTipGuide ? refTipGuide->Time : 0.f;
  if (tipGuide) tipGuide->ChangeShowCount(-1);
}

void TipGuideInfo::m_Update() {
  // A row with no cool-down (0 or less) never becomes available.
  if (canUse || curTime <= 0.f) return;
  curTime -= eng::Time::deltaTime();
  if (curTime <= 0.f) {
    curTime = 0.f;
    canUse = true;
  }
}

std::string TipGuideInfo::GetIconStr(bool isBtnIcon, int /*_factoryID*/) {
  if (isBtnIcon || !refTipGuide) return "tip!03";
  return refTipGuide->IconStr;
}

bool TipGuideInfo::CheckCanUse() const {
  if (!refTipGuide) return false;
  return refTipGuide->TipGuideType != TipGuideType::Research && refTipGuide->TipGuideType != TipGuideType::Farm;
}
