#pragma once
// The three tip groups, ticked once a frame from the start-up component after the timed boosts.
// A group announces a tip with ShowTip; the window the tip opens gives it back with Recycle().
// Nothing of the tips is saved.
#include "base/Box.h"
#include "base/Singleton.h"
#include "progression/TipGift.h"
#include "progression/TipGuide.h"
#include "progression/TipNews.h"

class TipMgr : public Singleton<TipMgr> {
 public:
  TipGift tipGift;
  TipGuide tipGuide;
  TipNews tipNews;

  void Init();
  void Clear();
  void InitMsg();
  void ClearMsg();
  void Update();
  // News only while no gift or guide tip is on screen.
  bool CanShowNews() const;

  // Listened to for the upgrade and floor changes; tips do not react to them yet.
  void FloorUpgrade(const Objs& objs);
  void UpgradeRefresh(const Objs& objs);
};
