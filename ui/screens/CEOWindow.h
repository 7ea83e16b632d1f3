#pragma once
// The CEOs: a hire button (the first hire is free) and one card per CEO with its level-up button.
#include <memory>
#include <vector>

#include "base/Box.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/CEOView.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class CEOInfo;

class CEOWindow : public BaseWindowWrapper<CEOWindow> {
 public:
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Node> hire;
  eng::Weak<eng::Text> txtHireCost;
  eng::Weak<eng::Button> btnHire;
  eng::Weak<eng::Node> hireGray;
  eng::Weak<eng::Node> ceoTemplate;
  std::vector<std::shared_ptr<CEOView>> viewList;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void CEOUpgrade(const Objs& objs);
  // The diamonds moved: the hire and level-up buttons grey or clear.
  void DiamondChange(const Objs& objs);
  void SetAffordable();
  void RefreshList();
  void OnHireClick();
  void OnCloseClick();
  // The card of a CEO who has just joined (or got a level): portrait, name, what they give now.
  static void Reveal(const CEOInfo& info, bool joined);
  // How long the card of a hire stays up unless tapped away.
  static constexpr float kRevealSeconds = 4.f;

 private:
  void FitList();
};
