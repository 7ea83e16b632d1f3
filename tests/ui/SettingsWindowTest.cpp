// The settings window through taps: the gear opens it, volumes step in tenths, mutes toggle, and
// language and notation show at once on the main screen and in the store.
#include <algorithm>
#include <cstdlib>

#include "MainScreenFixture.h"
#include "base/GameSettings.h"
#include "base/SoundMgr.h"
#include "engine/anim/AudioSource.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "progression/CurrencyMgr.h"
#include "ui/screens/SettingsWindow.h"

namespace {

// Opens the settings window from the main screen's gear and checks each change in up to three
// places: the window's own labels and sprites, the stored preference, and the thing it governs,
// such as an audio source or the money bar. OpenSettings must run before S or SText, which look
// nodes up through the settings pointer it fills. The later tests turn to the desktop keys: which
// main screen button a key presses, when a key is refused, and whether the window's list names
// them.
class SettingsWindowTest : public fgtest::MainScreenTest {
 protected:
  // Being a void helper lets it use ASSERT_TRUE, which leaves this helper but not the calling
  // test.
  void OpenSettings() {
    TapMain("Root/Top/btnSettings");
    StepSeconds(0.3f);
    settings = SettingsWindow::Instance();
    ASSERT_TRUE(settings->hasOpen);
  }
  eng::Node* S(const std::string& path) const { return settings->node()->Find("Root/BG/" + path); }
  // A wrong path comes back as a message naming it, so the comparison fails with the path in view
  // instead of dereferencing null.
  std::string SText(const std::string& path) const {
    eng::Node* n = S(path);
    auto* t = n ? n->GetComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  SettingsWindow* settings = nullptr;
};

TEST_F(SettingsWindowTest, TheGearOpensItAndVolumesStepAndMute) {
  StartGame(0);
  OpenSettings();
  // The picture is optional: with the variable unset or empty, the test goes on without rendering.
  const char* shot = std::getenv("FG_SHOT_DIR");
  if (shot && *shot) {
    eng::OffscreenTarget target(540, 960);
    target.Render(*scene);
    target.SavePng(std::string(shot) + "/settings.png");
  }
  EXPECT_EQ(SText("txtMusic"), "100%");
  EXPECT_EQ(SText("band/title"), "设置");
  for (int i = 0; i < 3; ++i) Tap(S("btnMusicDown"));
  EXPECT_EQ(SText("txtMusic"), "70%");
  // The default of -1 is no valid volume, so a preference that was never written fails here.
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(GameSettings::MUSIC_VOLUME, -1.f), 0.7f);
  EXPECT_FLOAT_EQ(SoundMgr::Instance()->bgSource->volume, 0.7f);
  // From 70% three taps reach 100%, and the fourth must change nothing.
  Tap(S("btnMusicUp"));
  Tap(S("btnMusicUp"));
  Tap(S("btnMusicUp"));
  Tap(S("btnMusicUp"));  // stops at full
  EXPECT_EQ(SText("txtMusic"), "100%");

  // The label tells whether sound is on, not whether mute is: 开 (on) turns to 关 (off) while the
  // stored mute flag becomes 1.
  EXPECT_EQ(SText("btnSoundMute/txtMute"), "开");
  Tap(S("btnSoundMute"));
  EXPECT_EQ(SText("btnSoundMute/txtMute"), "关");
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::SOUND_MUTE, -1), 1);
  EXPECT_FLOAT_EQ(SoundMgr::Instance()->soundSource->volume, 0.f);
  Tap(S("btnMusicMute"));
  EXPECT_FLOAT_EQ(SoundMgr::Instance()->bgSource->volume, 0.f);

  Tap(S("btnClose"));
  StepSeconds(0.3f);
  EXPECT_FALSE(settings->hasOpen);
}

// Grey says a button cannot act: only a volume step at its end is grey; the choices not taken are
// not (a tap takes them), the chosen ones are green.
TEST_F(SettingsWindowTest, OnlyAButtonThatCannotActLooksGrey) {
  StartGame(0);
  OpenSettings();
  auto sprite = [&](const char* path) {
    auto* img = S(path)->GetComponent<eng::Image>();
    return img && img->sprite() ? img->sprite()->name : std::string("<none>");
  };
  struct Case {
    int musicSteps;  // tenths from full
    const char *down, *up;
  };
  for (const Case& c : {Case{0, "button_blue", "button_grey"}, Case{5, "button_blue", "button_blue"},
                        Case{10, "button_grey", "button_blue"}}) {
    SCOPED_TRACE(c.musicSteps);
    // Ten steps up reach full from any volume, as the step stops there, so each case starts from
    // the same place. Five steps down then leave 50%, where both buttons can act; ten leave 0%,
    // where down goes grey.
    settings->StepMusic(10);
    settings->StepMusic(-c.musicSteps);
    EXPECT_EQ(sprite("btnMusicDown"), c.down);
    EXPECT_EQ(sprite("btnMusicUp"), c.up);
    // Sound stays at full throughout, so its up button is grey whatever the music does.
    EXPECT_EQ(sprite("btnSoundDown"), "button_blue");
    EXPECT_EQ(sprite("btnSoundUp"), "button_grey");
  }
  EXPECT_EQ(sprite("btnLangZh"), "button_green");
  EXPECT_EQ(sprite("btnLangEn"), "button_blue");
  EXPECT_EQ(sprite("btnSuffix"), "button_green");
  EXPECT_EQ(sprite("btnScientific"), "button_blue");
  EXPECT_EQ(sprite("btnEngineering"), "button_blue");
  // Muting takes the sound button from green to blue, not grey, since another tap would turn it
  // back on. The music button keeps its green, which shows the two are independent.
  Tap(S("btnSoundMute"));
  EXPECT_EQ(sprite("btnSoundMute"), "button_blue");
  EXPECT_EQ(sprite("btnMusicMute"), "button_green");
}

TEST_F(SettingsWindowTest, LanguageSwitchesTheScreensBothWays) {
  StartGame(0);
  EXPECT_EQ(MainText("Root/Bottom/btnShop/Label"), "商店");
  OpenSettings();
  // Stored as 0 for English and 1 for Chinese. The shop label lies on the main screen behind the
  // open window, so it must be rewritten without a reopening.
  Tap(S("btnLangEn"));
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::LANGUAGE, -1), 0);
  EXPECT_EQ(MainText("Root/Bottom/btnShop/Label"), "Shop");
  EXPECT_EQ(SText("band/title"), "Settings");
  EXPECT_EQ(SText("btnSoundMute/txtMute"), "On");
  Tap(S("btnLangZh"));
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::LANGUAGE, -1), 1);
  EXPECT_EQ(MainText("Root/Bottom/btnShop/Label"), "商店");
  EXPECT_EQ(SText("band/title"), "设置");
}

TEST_F(SettingsWindowTest, NotationChangesTheMoneyBar) {
  StartGame(0);
  // This amount tells the three notations apart: 2.5B with a suffix, 2.50e9 with two fixed
  // decimals in scientific, and 2.5e9 in engineering. The bar is expected to change on the tap
  // itself, with no new money set.
  CurrencyMgr::Instance()->SetMoney(2.5e9);
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "2.5B");
  OpenSettings();
  Tap(S("btnScientific"));
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "2.50e9");
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::NOTATION, -1), 1);
  Tap(S("btnEngineering"));
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "2.5e9");
  Tap(S("btnSuffix"));
  EXPECT_EQ(TopText("Root/up/BG/Coin/Text"), "2.5B");
}

}  // namespace

#include "ui/WindowMgr.h"
#include "ui/screens/DesktopKeys.h"

namespace {

TEST_F(SettingsWindowTest, KeysPressTheMainScreensButtonsWhenNothingCoversThem) {
  StartGame(-1);
  EXPECT_FALSE(DesktopKeys::Press("U"));  // no floor yet: the upgrade button is hidden
  // Gives Space something to collect, and the next lines save floor 0 as unlocked and send the
  // message that shows the buttons, so that U can work in the loop below.
  CurrencyMgr::Instance()->SetTempMoney(500.0);
  LocalSave::SetInt(LocalSave::WorldKey("ROADFLV", 1), 0);
  Send::SendMsg(SendType::ShowButton, true);
  StepFrames(1);
  EXPECT_TRUE(DesktopKeys::Press("Space"));
  // Space moves the waiting money to the balance: 500 leaves the temporary sum and arrives in
  // full.
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->TempMoney(), 0.0);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance()->Money(), 500.0);
  struct Case {
    const char* key;
    const char* window;
  } cases[] = {{"U", "UpgradeWindow"}, {"S", "ShopWindow"}, {"M", "MissionWindow"},
               {"T", "AchievementWindow"}, {"C", "CEOWindow"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(DesktopKeys::Press(c.key));
    // Lets the window finish opening before it is looked up as the top one; the same wait after
    // closing uncovers the main screen for the next key.
    StepSeconds(0.5f);
    BaseWindow* newest = WindowMgr::Instance()->TopWindow();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->windowName(), c.window);
    EXPECT_FALSE(DesktopKeys::Press("U")) << "a window covers the main screen";
    newest->CloseWindow();
    StepSeconds(0.5f);
  }
  // A key bound to nothing reports false, just as a refused one does.
  EXPECT_FALSE(DesktopKeys::Press("Q"));
  OpenSettings();
  // S opened the shop in the loop above, so the refusal here comes from the settings window
  // covering the screen.
  EXPECT_FALSE(DesktopKeys::Press("S"));
}

// The list of keys in the settings window names every key the game answers to, in both languages:
// the main screen's (above) and the window's own (F3 overlay, F11 full screen, Esc).
TEST_F(SettingsWindowTest, TheKeysListNamesEveryKey) {
  StartGame(0);
  OpenSettings();
  for (const char* lang : {"btnLangEn", "btnLangZh"}) {
    Tap(S(lang));
    // The added space and the replaced line breaks let each key be sought as a whole word with a
    // space on both sides. Otherwise "S" would be found inside "Space", and "C" could match part
    // of another word.
    std::string keys = " " + SText("txtKeys");
    std::replace(keys.begin(), keys.end(), '\n', ' ');
    SCOPED_TRACE(keys);
    EXPECT_TRUE(keys.find("Space") != std::string::npos || keys.find("空格") != std::string::npos);
    for (const char* key : {"U", "S", "M", "T", "C", "F3", "F11", "Esc"})
      EXPECT_NE(keys.find(std::string(" ") + key + " "), std::string::npos) << key;
  }
}

}  // namespace
