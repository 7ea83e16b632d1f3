#pragma once
// One cell of the achievement list: the damage-profit reward, the goal, kills so far against the
// goal, and the claim button (greyed until the goal is reached) or the done mark once claimed.
// Cells are recycled as the list scrolls, so a cell re-reads its texts only when it is handed
// another achievement.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class AchievementData;

class AchievementView : public eng::ComponentT<AchievementView> {
 public:
  eng::Weak<eng::Text> txtReward;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Text> txtFill;
  eng::Weak<eng::Image> imgFill;
  eng::Weak<eng::Image> imgComplete;
  eng::Weak<eng::Button> btnComplete;
  eng::Weak<eng::Image> unActive;
  std::shared_ptr<AchievementData> data;
  // Row key whose texts the cell shows; 0 for none yet.
  int achievementID = 0;
  int textLanguage = -1;  // the language its texts were written in

  // Finds the widgets and wires the claim button, once per cell.
  void Init(eng::Node* cell);
  void SetData(eng::Node* cell, std::shared_ptr<AchievementData> _data);
  void Refresh();
  void OnCompleteClick();
  void ClearData();

 protected:
  void OnDestroy() override;

 private:
  bool inited_ = false;
};
