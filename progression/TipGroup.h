#pragma once
// A group of tips with its own timer, on-screen limit and choice rule. Timers and the on-screen
// count live as long as the tip manager: a world clear does not reset them.
#include <memory>
#include <vector>

class TipInfo;

class TipGroup {
 public:
  virtual ~TipGroup() = default;

  std::vector<std::shared_ptr<TipInfo>> infoList;
  int curShowCount = 0;
  int maxShowCount = 2;

  // InitDic, then InitMsg.
  virtual void Init();
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  // One tip per table row of the group's kind, in table order, from an empty list.
  virtual void InitDic() {}
  // Per-frame tick.
  virtual void m_Update() {}
  // Shows a random tip still usable: Use, count it on screen, broadcast ShowTip.
  virtual void RandomTip();
  virtual void ChangeShowCount(int count);
  void Clear();

 protected:
  static void ShowTip(const std::shared_ptr<TipInfo>& tip);
};
