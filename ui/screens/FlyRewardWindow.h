#pragma once
// The offer of a flying reward: a lump of money, the speed boost or automatic collection, each
// for watching a rewarded ad. Closing the window forfeits the offer.
#include "ui/BaseWindowWrapper.h"
#include "ui/screens/FlyRewardType.h"

namespace eng {
class Node;
class Button;
class Text;
class Image;
}  // namespace eng

class AnimText;

class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
 public:
  double reward = 0.0;
  eng::Weak<eng::Node> bg;
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Text> txtTitle;
  eng::Weak<eng::Image> imgIcon;
  eng::Weak<eng::Text> txtDesc;
  eng::Weak<eng::Text> txtReward;
  // Counts the amount up as the offer opens.
  eng::Weak<AnimText> rewardCount;
  eng::Weak<eng::Button> btnCollect;
  eng::Weak<eng::Button> btnBoost;
  eng::Weak<eng::Button> btnAutoCollect;
  FlyRewardType curRewardType = FlyRewardType::Coin;

  // Shows the offer and opens the window.
  static void OpenWindow(FlyRewardType _type, double _reward);
  // The rewarded-ad placement of an offer; empty for a kind that has none.
  static const char* PlaceName(FlyRewardType type);

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnCloseClick();
  void OnAdClick();
  void SuccessAD();

 private:
  void SetOffer(FlyRewardType _type, double _reward);
};
