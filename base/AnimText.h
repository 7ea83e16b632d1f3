#pragma once
// A text label that counts toward a target number: put it next to a Text and call SetTarget.
// A change larger than skipNumLimit counts over animTime seconds (the label shows headStr and the
// number at every frame); a small change, and the first target after the label (re)appears, is
// shown at once. The number is whole: counting truncates toward zero, the end is the target.
//
// Money and other large amounts count the same way in double precision; numberText turns the
// number into its text (the plain whole number by default; money labels pass the unit-suffix
// display).
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Text;
}

class AnimText : public eng::ComponentT<AnimText> {
 public:
  std::string headStr;
  float animTime = 0.5f;
  float curAnimTime = 0.f;
  double targetValue = 0.0;
  double curValue = 0.0;
  double lastValue = 0.0;
  bool skipAnim = true;
  int skipNumLimit = 3;
  // The text of the number after headStr; empty: the whole number in decimal.
  std::function<std::string(double)> numberText;

  void SetHeadStr(const std::string& _headStr);
  void SetAnimTime(float _animTime);
  void SetTarget(int _targetValue) { SetTarget(static_cast<double>(_targetValue)); }
  void SetTarget(double _targetValue);
  // Still counting toward the target.
  bool Counting() const { return curAnimTime < animTime; }
  // Shows 0 and counts up to the target (a reward as its window opens).
  void CountFromZero(double target) {
    SetTarget(0.0);
    SetTarget(target);
  }

  // The counter of a money label (the unit-suffix display every money label uses), added to
  // the label's node when it has none; nullptr without a label.
  static AnimText* AttachMoney(eng::Text* label);

  // Scene values: headStr, animTime, skipNumLimit.
  void LoadFields(const eng::Fields& f) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Show();
};
