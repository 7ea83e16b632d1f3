/*
 * Checks that the player's settings are written to the preference store as they change, come back
 * after a restart, and reach the parts that use them: language, number notation and sound players.
 * A restart is played by dropping the singletons and loading again from the same store. For the
 * language an override passed to Load comes first, then the stored choice, then the locale
 * variables, so these tests control the process environment too. The last test compares the two
 * string tables and checks that labels follow a switch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/GameSettings.h"
#include "base/Lang.h"
#include "base/SoundMgr.h"
#include "engine/anim/AudioBackend.h"
#include "engine/anim/AudioSource.h"
#include "engine/assets/Resources.h"
#include "engine/core/Node.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "support/Fixture.h"

namespace {

// Sets the locale variables for one test and puts them back.
class LocaleEnv {
 public:
  // A null argument removes the variable, while an empty string sets it to nothing; the locale
  // cases use both. The old values are all read before the first one is changed.
  LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kNames[i]);
      // The text is copied because a later setenv or unsetenv may invalidate the pointer from
      // getenv. nullopt records that the variable was absent, so that the destructor removes it
      // again instead of leaving it empty.
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    Put(0, lcAll);
    Put(1, lcMessages);
    Put(2, lang);
  }
  ~LocaleEnv() {
    for (int i = 0; i < 3; ++i) Put(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Put(int i, const char* v) {
    if (v)
      setenv(kNames[i], v, 1);
    else
      unsetenv(kNames[i]);
  }
  // The order matches the constructor's parameters and also the precedence the cases below expect,
  // LC_ALL first.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

class GameSettingsTest : public fgtest::WorldTest {
 protected:
  // A restart: every singleton goes, the store stays.
  GameSettings* Restart(std::optional<Language> override = std::nullopt) {
    // Pointers to singletons taken before this call are stale afterwards, which is why callers go
    // on with the returned one.
    SingletonRegistry::ResetAllForTests();
    GameSettings* s = GameSettings::Instance();
    s->Load(override);
    return s;
  }
};

TEST_F(GameSettingsTest, EveryChangeIsStoredAtOnceAndSurvivesARestart) {
  // Pins the locale, so that the default language does not depend on the machine running the test.
  LocaleEnv env(nullptr, nullptr, "en_GB.UTF-8");
  GameSettings* s = Restart();
  EXPECT_EQ(s->language(), Language::English);
  EXPECT_FLOAT_EQ(s->musicVolume(), 1.f);
  EXPECT_FALSE(s->musicMute());

  s->SetMusicVolume(0.3f);
  // The fallback of -1 comes back when the key is missing, so the check passes only if the setter
  // has already written the store.
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(GameSettings::MUSIC_VOLUME, -1.f), 0.3f);
  s->SetSoundVolume(1.7f);  // clamped
  EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(GameSettings::SOUND_VOLUME, -1.f), 1.f);
  s->SetMusicMute(true);
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::MUSIC_MUTE, -1), 1);
  s->SetSoundMute(true);
  s->SetNotation(AcNumMgr::Notation::Engineering);
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::NOTATION, -1), 2);
  s->SetLanguage(Language::Chinese);
  EXPECT_EQ(eng::Prefs::GetInt(GameSettings::LANGUAGE, -1), 1);

  // Both are moved away from the stored choices, so the values seen after the restart have to come
  // from the store and not from state left behind here.
  Lang::Set(Language::English);
  AcNumMgr::SetNotation(AcNumMgr::Notation::Suffix);
  s = Restart();
  EXPECT_FLOAT_EQ(s->musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(s->soundVolume(), 1.f);
  EXPECT_TRUE(s->musicMute());
  EXPECT_TRUE(s->soundMute());
  EXPECT_EQ(s->notation(), AcNumMgr::Notation::Engineering);
  EXPECT_EQ(s->language(), Language::Chinese);  // the stored choice beats the English locale

  // And back: the other way survives a restart too.
  s->SetLanguage(Language::English);
  s = Restart();
  EXPECT_EQ(s->language(), Language::English);
}

TEST_F(GameSettingsTest, TheLocaleDecidesUntilAChoiceIsStoredAndTheOptionIsNotStored) {
  struct Case {
    const char *all, *messages, *lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
      {nullptr, "zh_TW.UTF-8", "en_US.UTF-8", Language::Chinese},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},  // LC_ALL first
      {"", "", "zh", Language::Chinese},                                // empty ones do not count
      {nullptr, nullptr, "de_DE.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
  };
  for (auto& c : cases) {
    LocaleEnv env(c.all, c.messages, c.lang);
    // Loading stores no language, so each case is decided by its own locale and not by the result
    // of the one before.
    EXPECT_EQ(Restart()->language(), c.expected) << (c.lang ? c.lang : "-");
  }
  LocaleEnv env(nullptr, nullptr, "zh_CN.UTF-8");
  // The override wins over the Chinese locale for this run only. It leaves no key behind, so the
  // next restart without it is Chinese again.
  Restart(Language::English);
  EXPECT_EQ(Lang::Current(), Language::English);
  EXPECT_FALSE(eng::Prefs::HasKey(GameSettings::LANGUAGE));
  EXPECT_EQ(Restart()->language(), Language::Chinese);
}

TEST_F(GameSettingsTest, VolumesAndMutesReachTheSoundPlayers) {
  auto audio = std::make_shared<eng::NullAudioBackend>();
  eng::AudioBackend::Set(audio);
  // Written straight to the store before Load, so the players get these values through loading and
  // not through a setter.
  eng::Prefs::SetFloat(GameSettings::MUSIC_VOLUME, 0.5f);
  eng::Prefs::SetInt(GameSettings::SOUND_MUTE, 1);
  GameSettings::Instance()->Load();
  SoundMgr* sound = SoundMgr::Instance();
  StepFrames(1);  // the player's first frame applies the stored settings
  EXPECT_FLOAT_EQ(sound->bgSource->volume, 0.5f);
  EXPECT_FLOAT_EQ(sound->soundSource->volume, 0.f);
  GameSettings::Instance()->SetSoundMute(false);
  // Muting puts the source at 0 but leaves the volume setting alone, so unmuting brings back the
  // full 1.
  EXPECT_FLOAT_EQ(sound->soundSource->volume, 1.f);
  GameSettings::Instance()->SetMusicMute(true);
  EXPECT_FLOAT_EQ(sound->bgSource->volume, 0.f);
  eng::AudioBackend::Set(nullptr);
}

TEST_F(GameSettingsTest, WindowPlaceIsKeptWhenSane) {
  GameSettings* s = GameSettings::Instance();
  EXPECT_FALSE(s->windowPlace());
  s->SetWindowPlace({40, 60, 600, 1000});
  auto p = s->windowPlace();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, 40);
  EXPECT_EQ(p->h, 1000);
  // The stored 600 becomes 3. One impossible size makes the whole place count as absent; it is not
  // repaired, so callers must be ready for an empty result.
  eng::Prefs::SetInt(GameSettings::WINDOW_W, 3);  // a place no window can have
  EXPECT_FALSE(s->windowPlace());
}

TEST_F(GameSettingsTest, BothStringTablesHaveTheSameIdsAndLabelsFollowTheLanguage) {
  // Reads the tables directly and not through Lang, which would hide a missing id by returning the
  // id itself.
  auto load = [](const char* code) {
    std::ifstream in(eng::Resources::Root() + "/lang/" + code + ".json");
    return nlohmann::json::parse(in);
  };
  nlohmann::json en = load("en"), zh = load("zh");
  // Both directions are needed, since each loop finds only the ids that the other table lacks.
  for (auto& [id, text] : en.items()) EXPECT_TRUE(zh.contains(id)) << "no Chinese text for " << id;
  for (auto& [id, text] : zh.items()) EXPECT_TRUE(en.contains(id)) << "no English text for " << id;

  // The design's literal texts are the Chinese entries.
  Lang::Set(Language::Chinese);
  EXPECT_EQ(Lang::Get("price.free"), "免费");
  EXPECT_EQ(Lang::Format("ach.profit", 1.5), "损害利润 X1.5");
  Lang::Set(Language::English);
  EXPECT_EQ(Lang::Get("price.free"), "Free");

  // A prefab label with an id follows every switch.
  eng::Node* n = scene->CreateNode("label");
  auto* t = n->AddComponent<eng::Text>();
  t->textId = "main.shop";
  // The id was set from code, so the first text has to be fetched by hand. The switches below
  // update the label without another call.
  t->Relabel();
  EXPECT_EQ(t->text(), "Shop");
  Lang::Set(Language::Chinese);
  EXPECT_EQ(t->text(), "商店");
  Lang::Set(Language::English);
  EXPECT_EQ(t->text(), "Shop");

  // An unknown id reads as itself, with one warning.
  EXPECT_EQ(Lang::Get("no.such.text"), "no.such.text");
  EXPECT_EQ(Lang::Get("no.such.text"), "no.such.text");
  int warnings = 0;
  // The comparison adds 1 for each line that mentions the id. Two lookups must add up to 1.
  for (auto& l : log->Lines()) warnings += l.text.find("no.such.text") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
