/*
 * Moves a label's number from lastValue to targetValue over animTime. SetTarget either starts a
 * count by zeroing curAnimTime or shows the value at once. Update then advances curValue each
 * frame until curAnimTime reaches animTime, and Show writes the text.
 */
#include "base/AnimText.h"

#include <cmath>

#include "base/AcNumMgr.h"
#include "base/Util.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/text/NumText.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

AnimText* AnimText::AttachMoney(eng::Text* label) {
  if (!label) return nullptr;
  AnimText* count = Util::AddMissingComponent<AnimText>(label->node());
  count->numberText = [](double v) { return AcNumMgr::ACNum(v, false, 3); };
  return count;
}

void AnimText::SetHeadStr(const std::string& _headStr) {
  headStr = _headStr;
  Show();
}

void AnimText::SetAnimTime(float _animTime) { animTime = _animTime; }

void AnimText::SetTarget(double _targetValue) {
  // With skipAnim clear and the default limit of 3, going from 10 to 13 is shown at once, going to
  // 14 counts.
  if (std::abs(curValue - _targetValue) > static_cast<double>(skipNumLimit) && !skipAnim) {
    targetValue = _targetValue;
    // A new target in the middle of a count starts from the number reached so far, so the label
    // does not jump.
    lastValue = curValue;
    curAnimTime = 0.f;
    return;
  }
  curValue = lastValue = targetValue = _targetValue;
  // Marks the count as finished, so Update leaves the value alone.
  curAnimTime = animTime;
  skipAnim = false;
  Show();
}

void AnimText::Update() {
  if (curAnimTime >= animTime) return;
  // Real time: a label counts while the game is paused or sped up too.
  curAnimTime += eng::Time::unscaledDeltaTime();
  const float t = animTime > 0.f ? curAnimTime / animTime : 1.f;
  // From 0 to 10, t = 0.55 gives 5; the last step takes the target itself.
  curValue = t >= 1.f ? targetValue : lastValue + std::trunc((targetValue - lastValue) * static_cast<double>(t));
  Show();
}

void AnimText::OnDisable() { skipAnim = true; }

void AnimText::Show() {
  eng::Text* label = node() ? node()->GetComponent<eng::Text>() : nullptr;
  if (!label) return;
  label->SetText(headStr + (numberText ? numberText(curValue) : eng::FormatNumber(curValue, "0")));
}

void AnimText::LoadFields(const eng::Fields& f) {
  headStr = f.GetString("headStr", headStr);
  animTime = f.GetFloat("animTime", animTime);
  skipNumLimit = static_cast<int>(f.GetInt("skipNumLimit", skipNumLimit));
}
