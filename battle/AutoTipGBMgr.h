#pragma once
// One short tip at a time: a request made while a tip shows is dropped; a tip lives one second.
#include <string>
#include <vector>

namespace eng {
class Node;
}

class AutoTipGBMgr {
 public:
  // Slot bh's current tip, or nullptr (shared state, one slot).
  static std::vector<eng::Node*>& tip();
  // Template name of each slot ("TipBG").
  static std::vector<std::string>& objName();

  static void TipAc(int bh, eng::Node* Father);
  static void TipAc(int bh, const std::string& StrShow, eng::Node* Father);

 private:
  static eng::Node* Take(int bh, eng::Node* Father);
};
