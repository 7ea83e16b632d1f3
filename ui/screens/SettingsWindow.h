#pragma once
// The settings, opened by the gear on the main screen: music and sound volume (steps of a tenth)
// with mute, the language, the number notation, and the list of keys. Every change is stored at
// once (GameSettings) and shows at once. The saved game's tools have a section of their own
// ("Root/BG/SaveTools"), filled by whoever provides them through SaveSection.
#include <functional>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class SettingsWindow : public BaseWindowWrapper<SettingsWindow> {
 public:
  eng::Weak<eng::Button> btnClose;
  eng::Weak<eng::Button> btnMusicDown, btnMusicUp, btnMusicMute;
  eng::Weak<eng::Button> btnSoundDown, btnSoundUp, btnSoundMute;
  eng::Weak<eng::Text> txtMusic, txtSound, txtMusicMute, txtSoundMute;
  eng::Weak<eng::Button> btnLangEn, btnLangZh;
  eng::Weak<eng::Button> btnSuffix, btnScientific, btnEngineering;

  // Called once when the window is made, with its save tools section; returns what writes the
  // section's line again in the language chosen since (or nothing).
  static std::function<std::function<void()>(SettingsWindow&, eng::Node* section)>& SaveSection();

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void Refresh();
  void StepMusic(int tenths);
  void StepSound(int tenths);
  void ToggleMusicMute();
  void ToggleSoundMute();
  void ChooseLanguage(int language);  // Language as int: the header stays light
  void ChooseNotation(int notation);
  // After a change of language or notation: what the open screens show is written again.
  static void RefreshScreens();

 private:
  std::function<void()> relabelSaveSection_;
};
