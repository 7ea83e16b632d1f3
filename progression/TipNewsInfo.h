#pragma once
// A news tip: shown at most once per world start.
#include "progression/TipInfo.h"

class RefTipNews;
class TipNews;

class TipNewsInfo : public TipInfo {
 public:
  void Init(TipNews* _tipNews, TipType _type, const RefTipNews* _refTipNews);

  TipNews* tipNews = nullptr;
  const RefTipNews* refTipNews = nullptr;

  void Use() override;
  // Frees the news slot; the news itself stays used.
  void Recycle() override;
  void m_Update() override;
  std::string GetIconStr(bool isBtnIcon, int _factoryID) override;
};
