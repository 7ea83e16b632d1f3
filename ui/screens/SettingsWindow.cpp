/*
 * Lets the player change volumes, mutes, language and number notation, with GameSettings holding
 * the values. A tap runs a handler that writes the new value there and then calls Refresh, which
 * reads everything back and redraws texts and button colours, so the window keeps no copy of its
 * own. Language and notation also reach beyond the window, so those two call RefreshScreens as
 * well. The save section is filled from outside through SaveSection, which InitCtrl reads.
 */
#include "ui/screens/SettingsWindow.h"

#include <algorithm>
#include <cmath>

#include "base/GameSettings.h"
#include "base/Lang.h"
#include "base/Send.h"
#include "battle/RoadControl.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CurrencyMgr.h"
#include "ui/screens/WidgetLookup.h"

namespace {
// Volumes move in tenths and show as whole percents.
float Stepped(float v, int tenths) {
  // Rounding to whole tenths first keeps repeated steps from piling up float error and brings an
  // uneven value onto the grid: 0.72 with one step up becomes 7 + 1 = 8, so 0.8.
  float t = std::round(v * 10.f) + static_cast<float>(tenths);
  // A step past an end stays there: 1.0 with one step up gives 11, is held at 10 and returns 1.0.
  return std::clamp(t, 0.f, 10.f) / 10.f;
}

// Grey is the look of a button that cannot act (as everywhere in the game): the choices not taken
// are blue, since a tap takes them, and a volume step greys only at its end.
void Look(eng::Button* b, const char* sprite) {
  if (!b) return;
  // The sprite goes on the image of the button's own node; a button without one keeps its look.
  if (auto* img = b->node()->GetComponent<eng::Image>()) WidgetLookup::SetSprite(img, sprite, "UI", false);
}
void Mark(eng::Button* b, bool chosen) { Look(b, chosen ? "button_green" : "button_blue"); }
void MarkStep(eng::Button* b, bool canStep) { Look(b, canStep ? "button_blue" : "button_grey"); }
}  // namespace

// Returned by reference so that other code can assign the filler. It has to be set before InitCtrl
// runs, which reads it once; a later assignment does not reach a window already set up. The filler
// gets the window and the section node and returns a function that rewrites the section's text.
std::function<std::function<void()>(SettingsWindow&, eng::Node*)>& SettingsWindow::SaveSection() {
  static std::function<std::function<void()>(SettingsWindow&, eng::Node*)> fill;
  return fill;
}

void SettingsWindow::InitCtrl() {
  eng::Node* n = node();
  auto button = [&](const char* path) { return WidgetLookup::Find<eng::Button>(n, std::string("Root/BG/") + path); };
  auto text = [&](const char* path) { return WidgetLookup::Find<eng::Text>(n, std::string("Root/BG/") + path); };
  btnClose.reset(button("btnClose"));
  btnMusicDown.reset(button("btnMusicDown"));
  btnMusicUp.reset(button("btnMusicUp"));
  btnMusicMute.reset(button("btnMusicMute"));
  btnSoundDown.reset(button("btnSoundDown"));
  btnSoundUp.reset(button("btnSoundUp"));
  btnSoundMute.reset(button("btnSoundMute"));
  txtMusic.reset(text("txtMusic"));
  txtSound.reset(text("txtSound"));
  txtMusicMute.reset(text("btnMusicMute/txtMute"));
  txtSoundMute.reset(text("btnSoundMute/txtMute"));
  btnLangEn.reset(button("btnLangEn"));
  btnLangZh.reset(button("btnLangZh"));
  btnSuffix.reset(button("btnSuffix"));
  btnScientific.reset(button("btnScientific"));
  btnEngineering.reset(button("btnEngineering"));
  // The section shows only once something fills it.
  if (eng::Node* section = n->Find("Root/BG/SaveTools"); section && SaveSection()) {
    section->SetActive(true);
    // Kept for ChooseLanguage: the section's status line is not among the texts Refresh writes.
    relabelSaveSection_ = SaveSection()(*this, section);
  }
}

// Settings may have changed since the last time the window was open, so it is drawn afresh.
void SettingsWindow::OnPreOpen() { Refresh(); }

void SettingsWindow::InitMsg() {
  // Registers with this window as the owner, which is what ClearMsg removes by; a button the
  // template lacks is skipped.
  auto on = [this](eng::Weak<eng::Button>& b, std::function<void()> f) {
    if (auto* x = b.get()) x->onClick.AddListener(std::move(f), this);
  };
  on(btnClose, [] { CloseThis(); });
  on(btnMusicDown, [this] { StepMusic(-1); });
  on(btnMusicUp, [this] { StepMusic(1); });
  on(btnMusicMute, [this] { ToggleMusicMute(); });
  on(btnSoundDown, [this] { StepSound(-1); });
  on(btnSoundUp, [this] { StepSound(1); });
  on(btnSoundMute, [this] { ToggleSoundMute(); });
  on(btnLangEn, [this] { ChooseLanguage(static_cast<int>(Language::English)); });
  on(btnLangZh, [this] { ChooseLanguage(static_cast<int>(Language::Chinese)); });
  on(btnSuffix, [this] { ChooseNotation(static_cast<int>(AcNumMgr::Notation::Suffix)); });
  on(btnScientific, [this] { ChooseNotation(static_cast<int>(AcNumMgr::Notation::Scientific)); });
  on(btnEngineering, [this] { ChooseNotation(static_cast<int>(AcNumMgr::Notation::Engineering)); });
}

void SettingsWindow::ClearMsg() {
  // This list has to match the buttons bound in InitMsg. One left out would keep its listener and
  // gain another at the next InitMsg, so a single tap would act twice.
  for (auto* b : {&btnClose, &btnMusicDown, &btnMusicUp, &btnMusicMute, &btnSoundDown, &btnSoundUp, &btnSoundMute,
                  &btnLangEn, &btnLangZh, &btnSuffix, &btnScientific, &btnEngineering})
    if (auto* x = b->get()) x->onClick.RemoveListeners(this);
}

void SettingsWindow::Refresh() {
  const GameSettings* s = GameSettings::Instance();
  // Rounds instead of cutting off, so a value just under a whole percent does not read one too
  // low: 0.296 shows as 30%.
  auto percent = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100.f))) + "%"; };
  if (auto* t = txtMusic.get()) t->SetText(percent(s->musicVolume()));
  if (auto* t = txtSound.get()) t->SetText(percent(s->soundVolume()));
  if (auto* t = txtMusicMute.get()) t->SetText(Lang::Get(s->musicMute() ? "settings.off" : "settings.on"));
  if (auto* t = txtSoundMute.get()) t->SetText(Lang::Get(s->soundMute() ? "settings.off" : "settings.on"));
  // Only the look changes at an end: the button still takes taps, and Stepped then returns the
  // same volume.
  MarkStep(btnMusicDown.get(), s->musicVolume() > 0.f);
  MarkStep(btnMusicUp.get(), s->musicVolume() < 1.f);
  MarkStep(btnSoundDown.get(), s->soundVolume() > 0.f);
  MarkStep(btnSoundUp.get(), s->soundVolume() < 1.f);
  // Green here means the sound is on, so the mute flag is inverted, in step with the on and off
  // texts above.
  Mark(btnMusicMute.get(), !s->musicMute());
  Mark(btnSoundMute.get(), !s->soundMute());
  Mark(btnLangEn.get(), s->language() == Language::English);
  Mark(btnLangZh.get(), s->language() == Language::Chinese);
  Mark(btnSuffix.get(), s->notation() == AcNumMgr::Notation::Suffix);
  Mark(btnScientific.get(), s->notation() == AcNumMgr::Notation::Scientific);
  Mark(btnEngineering.get(), s->notation() == AcNumMgr::Notation::Engineering);
}

void SettingsWindow::StepMusic(int tenths) {
  GameSettings* s = GameSettings::Instance();
  // Starts from the stored volume, not the percent on show, and leaves the mute flag as it is.
  s->SetMusicVolume(Stepped(s->musicVolume(), tenths));
  Refresh();
}

void SettingsWindow::StepSound(int tenths) {
  GameSettings* s = GameSettings::Instance();
  s->SetSoundVolume(Stepped(s->soundVolume(), tenths));
  Refresh();
}

void SettingsWindow::ToggleMusicMute() {
  GameSettings* s = GameSettings::Instance();
  s->SetMusicMute(!s->musicMute());
  Refresh();
}

void SettingsWindow::ToggleSoundMute() {
  GameSettings* s = GameSettings::Instance();
  s->SetSoundMute(!s->soundMute());
  Refresh();
}

void SettingsWindow::ChooseLanguage(int language) {
  // The language has to be stored first, since the redraws after it fetch their texts again. The
  // save section comes separately, through its own function, if one was installed.
  GameSettings::Instance()->SetLanguage(static_cast<Language>(language));
  RefreshScreens();
  Refresh();
  if (relabelSaveSection_) relabelSaveSection_();
}

void SettingsWindow::ChooseNotation(int notation) {
  GameSettings::Instance()->SetNotation(static_cast<AcNumMgr::Notation>(notation));
  // The new notation changes how amounts are written on other screens too. The save section is
  // left alone, as its line holds a text id and a path or message, not an amount.
  RefreshScreens();
  Refresh();
}

// Static, so the save section can call it after an import even if the window has gone. It changes
// no game state itself: it sends messages and asks the locked floors to draw themselves again.
void SettingsWindow::RefreshScreens() {
  // The money bar, the floors' level buttons and the collect button read their numbers again.
  CurrencyMgr* currency = CurrencyMgr::Instance();
  // The amounts sent are the current ones, unchanged; the messages serve only to make their
  // listeners write the numbers again.
  Send::SendMsg(SendType::MoneyChange, currency->Money());
  Send::SendMsg(SendType::DiamondChange, currency->Diamond());
  Send::SendMsg(SendType::TempMoneyChange, currency->TempMoney());
  // The locked floors' prices and labels.
  for (int below = -1; below < 9; ++below)  // the floor above `below`: floors 0 to 9
    if (RoadControl* road = RoadMgr::Instance()->GetNextRoadControl(below); road && road->roadLockUI)
      road->roadLockUI->SetView();
}
