#pragma once
// A floor's level-up panel in the scene: level, stars of the level band, progress within the band,
// the reset medal and the level-up button with its price; at level 25 it offers the floor's reset
// instead, and once the floor has been reset for the last time it reads MAX. A plain object owned
// by its floor, created by the floor's SetUI and released by its Clear.
#include <utility>
#include <vector>

#include "base/Box.h"
#include "base/TextMemo.h"
#include "battle/Afford.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class Image;
class Node;
class ParticleFx;
class Text;
}  // namespace eng
class RoadControl;

class RoadUI {
 public:
  RoadUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl);
  ~RoadUI();
  RoadUI(const RoadUI&) = delete;
  RoadUI& operator=(const RoadUI&) = delete;

  int bh = 0;
  int level = 0;
  eng::Node* Obj = nullptr;
  std::vector<eng::Node*> TransStart;
  eng::Image* imgFill = nullptr;
  eng::Text* txtLv = nullptr;
  eng::Button* btnUpGrade = nullptr;
  // The invisible reach round the level-up button that a finger needs; it levels up as the
  // button does.
  eng::Button* btnUpGradeHit = nullptr;
  // The same for the reset button at level 25.
  eng::Button* btnReSetHit = nullptr;
  eng::Text* txtUpMoney = nullptr;
  eng::ParticleFx* parMoneyFx = nullptr;
  RoadControl* roadControl = nullptr;
  eng::Node* LevelIcon = nullptr;
  eng::Button* btnReSet = nullptr;
  eng::Node* fillBg = nullptr;
  eng::Node* stars = nullptr;
  eng::Node* leveltrans = nullptr;
  eng::Image* IconModal = nullptr;
  eng::Image* imgUpBtn = nullptr;
  eng::Node* Gray = nullptr;
  // "x10" on the button when a tap buys more than one level.
  eng::Node* countTag = nullptr;
  eng::Vec3 baseScale_{0.f};
  eng::Text* txtCount = nullptr;
  // "in 5 min": the wait for the price at today's income, when more than a minute.
  eng::Text* txtEta = nullptr;
  // The wait for the price; the main screen refreshes it once a second.
  void SetEta();

  void InitMsg();
  void ClearMsg();
  void OnMoneyChange(const Objs& obj);
  void SetView();
  void SetStar(int lv);
  // Buys the levels the buy mode asks for (BuyMode), all of them or none.
  void OnUpGradeClick();
  // Levels a tap buys now, and their price.
  int BuyCount() const;
  // The answer to a level-up: the panel pulses; a new turret model (every five levels) flashes
  // and says so.
  void Celebrate(int fromLv, int toLv);
  double BuyPrice(int count) const;
  void OnReSetClick();
  void Clear();

 private:
  // The wait for price, shown when more than a minute away.
  void ShowEta(double price);

  // The texts on show with what they were made from: the panel follows every change of the
  // balance, and a text is made again only when the number it reads changes.
  TextMemo<std::pair<int, unsigned>> lvText_, countText_;
  TextMemo<std::pair<double, int>> priceText_;
  Afford::EtaText eta_;
  // The buttons listened to, for letting go even when the panel's objects went first.
  eng::Weak<eng::Button> upListened_, resetListened_, hitListened_, resetHitListened_;
};
