/*
 * Keeps one news tip's row, group and used flag.
 */
#include "progression/TipNewsInfo.h"

#include "progression/TipNews.h"

void TipNewsInfo::Init(TipNews* _tipNews, TipType _type, const RefTipNews* _refTipNews) {
  TipInfo::Init(_type);
  tipNews = _tipNews;
  refTipNews = _refTipNews;
}

void TipNewsInfo::Use() { canUse = false; }

// Leaves out TipInfo::Recycle, which would set canUse and let the same news repeat.
void TipNewsInfo::Recycle() {
  if (tipNews) tipNews->ChangeShowCount(-1);
}

void TipNewsInfo::m_Update() {}

std::string TipNewsInfo::GetIconStr(bool /*isBtnIcon*/, int /*_factoryID*/) { return "iconNews"; }
