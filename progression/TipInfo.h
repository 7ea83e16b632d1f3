#pragma once
// A tip: a small button that pops up on the main screen and opens a window when tapped. Tips are
// shared objects: the ShowTip broadcast carries a std::shared_ptr<TipInfo>, the tip panel and the
// tip windows keep it until the window closes and gives the tip back with Recycle(), so a tip that
// is still on screen when its world is cleared stays valid.
#include <memory>
#include <string>

#include "progression/TipType.h"

class TipInfo : public std::enable_shared_from_this<TipInfo> {
 public:
  virtual ~TipInfo() = default;

  TipType tipType = TipType::Guide;
  bool canUse = true;

  void Init(TipType _type) { tipType = _type; }

  // Taken for showing.
  virtual void Use();
  // Given back by the window that showed it.
  virtual void Recycle();
  // Per-frame tick from its group.
  virtual void m_Update();
  // Sprite name of the tip (the button's icon when isBtnIcon, else the window's picture).
  virtual std::string GetIconStr(bool isBtnIcon, int _factoryID);
};
