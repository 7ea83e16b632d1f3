#pragma once
// A short card for what the player has just gained: a CEO hired or promoted, a prize from the
// wheel. It pops up over the window that caused it with its title, a picture on a glow, one big
// line and the detail; OK or a tap anywhere closes it, and a card given a time closes itself
// after it. A newer card replaces the one on show.
#include <functional>
#include <string>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

struct RewardCard {
  std::string title;
  std::string icon;  // a sprite of the UI atlas
  std::string headline;
  std::string detail;
  // Seconds until the card closes by itself; 0: only a tap closes it.
  float closeAfter = 0.f;
  // Runs once when the card has been closed, however it was closed or replaced.
  std::function<void()> onClosed;
  // The big line in the diamonds' colours rather than the money's.
  bool diamonds = false;
};

class RewardCardWindow : public BaseWindowWrapper<RewardCardWindow> {
 public:
  eng::Weak<eng::Text> txtTitle;
  eng::Weak<eng::Image> imgIcon;
  eng::Weak<eng::Text> txtHeadline;
  eng::Weak<eng::Text> txtDetail;
  eng::Weak<eng::Button> btnOK;
  eng::Weak<eng::Button> btnCard;
  RewardCard card;
  // Time left before the card closes by itself (when it was given one).
  float remaining = 0.f;

  // Shows the card, over whatever is open.
  static void Show(RewardCard next);

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnPreClose() override;
  void Update() override;

 private:
  void Refresh();
  void Finish();
};
