/*
 * Runs two timers while the group has room, and each one that runs out tries to put a tip on
 * screen. RandomTip and RandomGold look a tip up by type, count it and broadcast it; the tip's
 * Recycle later lowers the count.
 */
#include "progression/TipGift.h"

#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "progression/TipGiftInfo.h"
#include "progression/UpgradeMgr.h"
#include "refdata/RefTipGift.h"

void TipGift::InitDic() {
  infoList.clear();
  for (const auto& entry : RefTipGift::cacheMap) {
    auto tip = std::make_shared<TipGiftInfo>();
    tip->Init(this, TipType::Gift, entry.ref.get());
    infoList.push_back(std::move(tip));
  }
  // The first gift of a world comes ten seconds later than the rest.
  giftTime = baseGiftTime + 10.f;
  goldTime = baseGoldTime;
}

void TipGift::m_Update() {
  if (curShowCount < maxShowCount) {
    float dt = eng::Time::deltaTime();
    curTime += dt;
    if (curTime >= giftTime) {
      curTime = 0.f;
      giftTime = baseGiftTime;
      RandomTip();
    }
    curGoldTime += dt;
    if (curGoldTime >= goldTime) {
      curGoldTime = 0.f;
      RandomGold();
    }
  }
  for (const auto& tip : infoList) tip->m_Update();
}

void TipGift::RandomTip() {
  float p = firstGift ? 1.f : 0.5f;
  float x = eng::Random::Range(0.f, 1.f);
  // A None draw shows a tip only if the table has a None row; otherwise this interval passes
  // without a gift.
  TipGiftType type = x <= p ? TipGiftType::Cash : TipGiftType::None;
  std::shared_ptr<TipGiftInfo> tip = GetGiftTip(type);
  if (!tip) return;
  // Cleared only once a tip is found, so the certain first gift is not used up by a failed lookup.
  firstGift = false;
  ChangeShowCount(1);
  ShowTip(tip);
}

// A bonus of 0.1 gives 180 - 5 = 175 seconds. It is read when an item falls due, so an upgrade
// bought during a wait affects the next one.
void TipGift::RandomGold() {
  // Each 0.01 of attack-income bonus brings the next gold item half a second sooner.
  goldTime = baseGoldTime - UpgradeMgr::Instance()->GetProfit(ProfitType::AttackIncome) / 0.02f;
  std::shared_ptr<TipGiftInfo> tip = GetGiftTip(TipGiftType::GoldProduct);
  if (!tip) return;
  ChangeShowCount(1);
  ShowTip(tip);
}

void TipGift::ChangeShowCount(int count) {
  curShowCount += count;
  // Zeroing the gold timer here also stops m_Update from adding a gold item in the frame in which
  // a cash gift filled the panel.
  if (curShowCount >= maxShowCount) {
    curTime = 0.f;
    curGoldTime = 0.f;
  }
}

std::shared_ptr<TipGiftInfo> TipGift::GetGiftTip(TipGiftType type) const {
  for (const auto& tip : infoList) {
    auto gift = std::static_pointer_cast<TipGiftInfo>(tip);
    if (gift->refTipGift && gift->refTipGift->TipGiftType == type) return gift;
  }
  return nullptr;
}
