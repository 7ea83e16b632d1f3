#pragma once
// The loading screen of the Loading state. It follows the load progress messages with a bar.
#include "base/Box.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
 public:
  // The bar's fill, as wide as the progress.
  eng::Weak<eng::RectTransform> fillRect;
  eng::Weak<eng::Text> txtProgress;
  // The last progress shown, 0 to 1.
  float progress = 0.f;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  // [0] float: the load progress, 0 to 1.
  void OnLoadingProgress(const Objs& objs);

 private:
  void ShowProgress(float value);
};
