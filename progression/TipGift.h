#pragma once
// Gift tips: a cash gift every 120 seconds or so (always the first one, 130 seconds into a world;
// about half of the later ones), and a gold item every 180 seconds, sooner with the attack-income
// upgrade. Both timers stand still while two gift tips are on screen.
#include <memory>

#include "progression/TipGroup.h"
#include "refdata/RefEnums.h"

class TipGiftInfo;

class TipGift : public TipGroup {
 public:
  float curTime = 0.f;
  float giftTime = 0.f;
  float baseGiftTime = 120.f;
  float curGoldTime = 0.f;
  float goldTime = 0.f;
  float baseGoldTime = 180.f;
  bool firstGift = true;

  void InitDic() override;
  void m_Update() override;
  // A cash gift: certain the first time, an even chance afterwards (the other half draws None).
  void RandomTip() override;
  // A panel that becomes full restarts both timers.
  void ChangeShowCount(int count) override;
  void RandomGold();
  // The first gift tip of that type, in list order, or nullptr.
  std::shared_ptr<TipGiftInfo> GetGiftTip(TipGiftType type) const;
};
