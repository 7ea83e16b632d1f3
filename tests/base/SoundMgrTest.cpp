/*
 * Checks the sound manager against a silent audio backend that records every start with its clip,
 * volume and loop flag. The backend is set before the manager is first fetched, and one frame is
 * stepped so that the players exist when a test begins. Time moves only through StepFrames, at 60
 * frames a second, which makes the cooldown between equal sounds exact to count.
 */
#include <gtest/gtest.h>

#include "base/SoundMgr.h"
#include "engine/anim/AudioBackend.h"
#include "engine/anim/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

class SoundMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    audio = std::make_shared<NullAudioBackend>();
    AudioBackend::Set(audio);
    sound = SoundMgr::Instance();
    StepFrames(1);  // its first frame makes the players
  }
  void TearDown() override {
    WorldTest::TearDown();
    // Withdrawn only after the world is gone, so that anything still stopping a voice during the
    // teardown has a backend to call.
    AudioBackend::Set(nullptr);
  }
  // Counts starts since the test began, not sounds still playing. Clip names carry the "Sound/"
  // prefix that the manager puts before the name it is given.
  int PlayedCount(const std::string& clip) const {
    int n = 0;
    for (auto& p : audio->played()) n += p.clip == clip;
    return n;
  }
  std::shared_ptr<NullAudioBackend> audio;
  SoundMgr* sound = nullptr;
};

TEST_F(SoundMgrTest, FirstFrameMakesTheMusicAndEffectPlayers) {
  Node* music = sound->node()->Find("musicBg");
  Node* effects = sound->node()->Find("soundGo");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(sound->bgSource, music->GetComponent<AudioSource>());
  EXPECT_EQ(sound->soundSource, effects->GetComponent<AudioSource>());
  EXPECT_TRUE(sound->bgSource->loop);
  EXPECT_FALSE(sound->soundSource->loop);
  EXPECT_TRUE(audio->played().empty());  // nothing plays by itself
}

TEST_F(SoundMgrTest, SameNameWithinTheCooldownPlaysOnceAnotherNamePlays) {
  sound->PlaySound("coin");
  StepFrames(3);  // 0.05 s
  sound->PlaySound("coin");
  sound->PlaySound("hit");
  EXPECT_EQ(PlayedCount("Sound/coin"), 1);
  EXPECT_EQ(PlayedCount("Sound/hit"), 1);
  StepFrames(3);  // 0.1 s after the first coin
  sound->PlaySound("coin");
  EXPECT_EQ(PlayedCount("Sound/coin"), 2);
  // A skipped call does not push the cooldown back.
  StepFrames(4);
  sound->PlaySound("coin");
  EXPECT_EQ(PlayedCount("Sound/coin"), 2);
  StepFrames(3);
  // Seven frames, about 0.117 s, after the last coin heard, but only three after the skipped one;
  // a cooldown restarted by skipped calls would still block it.
  sound->PlaySound("coin");
  EXPECT_EQ(PlayedCount("Sound/coin"), 3);
}

TEST_F(SoundMgrTest, MusicLoopsAndFollowsItsVolumeAndMute) {
  sound->PlayMusic("music1");
  ASSERT_EQ(audio->played().size(), 1u);
  EXPECT_EQ(audio->played()[0].clip, "Sound/music1");
  EXPECT_TRUE(audio->played()[0].loop);
  EXPECT_NEAR(sound->GetMusicLength(), 8.f, 0.01f);
  EXPECT_TRUE(sound->bgSource->isPlaying());
  int voice = 1;  // the null backend numbers voices from 1
  sound->SetMusicVol(0.4f, false);
  EXPECT_FLOAT_EQ(audio->VolumeOf(voice), 0.4f);
  sound->SetMusicVol(0.4f, true);
  EXPECT_FLOAT_EQ(audio->VolumeOf(voice), 0.f);
  sound->SetMusicVol(2.f, false);  // out of range: clamped
  EXPECT_FLOAT_EQ(audio->VolumeOf(voice), 1.f);

  // Effects start at the effect volume; muted effects start silent.
  sound->SetSoundVo(0.25f, false);
  sound->PlaySound("tap");
  EXPECT_FLOAT_EQ(audio->played().back().volume, 0.25f);
  // Seven frames outlast the cooldown, so the second tap really starts and its volume can be
  // checked.
  StepFrames(7);
  sound->SetSoundVo(0.25f, true);
  sound->PlaySound("tap");
  // A muted effect is still started and recorded, only at volume 0.
  EXPECT_FLOAT_EQ(audio->played().back().volume, 0.f);
  EXPECT_FLOAT_EQ(audio->VolumeOf(voice), 1.f);  // the music is left alone
}

TEST_F(SoundMgrTest, MissingClipsLogTheLoaderLineAndPlayNothing) {
  ExpectErrors({"Failed Load_Music"});
  sound->PlayMusic("nothing_here");
  sound->PlaySound("nothing_either");
  EXPECT_TRUE(audio->played().empty());
  EXPECT_TRUE(log->ContainsPart("Failed Load_Music from Sound/nothing_here"));
  EXPECT_TRUE(log->ContainsPart("Failed Load_Music from Sound/nothing_either"));
  EXPECT_EQ(sound->GetMusicLength(), 0.f);
}

TEST_F(SoundMgrTest, EveryButtonTapPlaysTheTapSound) {
  Node* n = scene->CreateNode("btn");
  auto* b = n->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  b->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(PlayedCount("Sound/tap"), 1);
  b->SetInteractable(false);
  // Ten frames take the test past the cooldown, so the silence that follows can only come from the
  // button being disabled.
  StepFrames(10);
  b->Click();  // a disabled button makes no sound
  EXPECT_EQ(PlayedCount("Sound/tap"), 1);
}

}  // namespace
