#pragma once
// A guide tip: a hint pointing at a feature, offered again only after its own cool-down.
#include "progression/TipInfo.h"

class RefTipGuide;
class TipGuide;

class TipGuideInfo : public TipInfo {
 public:
  // Starts unavailable, with the row's full cool-down ahead.
  void Init(TipGuide* _tipGuide, TipType _type, const RefTipGuide* _refTipGuide);

  TipGuide* tipGuide = nullptr;
  const RefTipGuide* refTipGuide = nullptr;
  float curTime = 0.f;

  // Counts itself on screen and broadcasts ShowTip with itself.
  void Use() override;
  // Restarts the cool-down.
  void Recycle() override;
  // Counts the cool-down down; available again when it has run out.
  void m_Update() override;
  std::string GetIconStr(bool isBtnIcon, int _factoryID) override;
  // Research and Farm hints are never offered.
  bool CheckCanUse() const;
};
