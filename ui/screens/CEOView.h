#pragma once
// One CEO card: portrait, level, name, one line per skill with its total at this level, and the
// level-up button with its diamond price. An unhired CEO is covered.
#include <string>

#include "engine/core/Object.h"

namespace eng {
class Button;
class Image;
class Node;
class Text;
}  // namespace eng

class CEOInfo;

class CEOView {
 public:
  explicit CEOView(eng::Node* _go);
  ~CEOView();
  CEOView(const CEOView&) = delete;
  CEOView& operator=(const CEOView&) = delete;

  eng::Weak<eng::Node> go;
  eng::Weak<eng::Image> imgIcon;
  eng::Weak<eng::Text> txtLv;
  eng::Weak<eng::Text> txtTitle;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Text> txtCost;
  eng::Weak<eng::Button> btnUpgrade;
  eng::Weak<eng::Image> imgLock;
  // The level-up button's disabled cover, shown while the diamonds fall short.
  eng::Weak<eng::Node> btnGray;
  CEOInfo* ceoInfo = nullptr;

  void SetData(CEOInfo* _ceoInfo);
  void Clear();
  void Refresh();
  // Greys the level-up button while the diamonds do not reach its price.
  void SetAffordable();
  void OnUpgradeClick();

  // The skill lines of a CEO at its level: the skill's text with its signed total (percent, or
  // minutes for offline time), one line per skill.
  static std::string SkillLines(const CEOInfo& info);

 private:
  // The CEO's live state, looked up again by its row key: a world start rebuilds the CEO list,
  // and a card must never act on the list of before.
  CEOInfo* Live();
  int ceoIndex_ = 0;
};
