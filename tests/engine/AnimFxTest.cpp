#include <gtest/gtest.h>

#include "engine/anim/AudioBackend.h"
#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleFx.h"
#include "engine/time/Time.h"
#include "support/Fixture.h"

using namespace eng;

namespace {

class AnimFxTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    audio = std::make_shared<NullAudioBackend>();
    AudioBackend::Set(audio);
  }
  void TearDown() override {
    WorldTest::TearDown();
    AudioBackend::Set(nullptr);
  }
  std::shared_ptr<NullAudioBackend> audio;
};

TEST_F(AnimFxTest, EffectPlaysForItsDurationThenStops) {
  Node* hit = scene->CreateNode("FxHit");
  auto* fx = hit->AddComponent<ParticleFx>();  // plays on activation
  fx->duration = 0.5f;
  fx->endSize = 2.f;
  fx->stopAction = ParticleFx::StopAction::Disable;
  EXPECT_TRUE(fx->IsPlaying());
  StepFrames(15);
  EXPECT_NEAR(fx->Progress(), 0.5f, 1e-4f);
  EXPECT_NEAR(fx->CurrentSize(), 1.f, 1e-4f);
  StepFrames(14);
  EXPECT_TRUE(fx->IsPlaying());
  StepFrames(1);
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_FALSE(hit->activeSelf());  // its stop action
  hit->SetActive(true);             // back from the pool: plays again
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_EQ(fx->time(), 0.f);
}

TEST_F(AnimFxTest, LoopsDelayAndChildren) {
  Node* root = scene->CreateNode("Bullet");
  auto* trail = root->AddComponent<ParticleFx>();
  trail->playOnAwake = false;
  trail->loop = true;
  trail->duration = 0.2f;
  trail->Stop();
  Node* spark = root->CreateChild("Spark");
  auto* child = spark->AddComponent<ParticleFx>();
  child->Stop();
  child->startDelay = 0.1f;
  child->duration = 1.f;
  trail->Play();  // reaches the child too
  EXPECT_TRUE(child->IsPlaying());
  StepFrames(30);  // 0.5 s
  EXPECT_TRUE(trail->IsPlaying());
  EXPECT_EQ(trail->cycles(), 2);
  EXPECT_NEAR(trail->time(), 0.1f, 1e-4f);
  EXPECT_NEAR(trail->elapsed(), 0.5f, 1e-4f);
  EXPECT_NEAR(child->time(), 0.4f, 1e-4f);
  trail->Play();  // already playing: carries on
  EXPECT_EQ(trail->cycles(), 2);
  trail->Stop(false);
  EXPECT_FALSE(trail->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());
  trail->Stop();
  EXPECT_FALSE(child->IsPlaying());
}

TEST_F(AnimFxTest, AudioSourcePlaysThroughTheBackend) {
  audio->SetClipLength("shot", 0.5f);
  Node* turret = scene->CreateNode("Turret");
  auto* src = turret->AddComponent<AudioSource>();  // no clip yet: nothing on activation
  EXPECT_TRUE(audio->played().empty());
  src->clip = "shot";
  src->volume = 0.8f;
  src->Play();
  ASSERT_EQ(audio->played().size(), 1u);
  EXPECT_EQ(audio->played()[0].clip, "shot");
  EXPECT_FLOAT_EQ(audio->played()[0].volume, 0.8f);
  EXPECT_TRUE(src->isPlaying());
  Time::SetTimeScale(0.f);  // sound runs on real time
  StepFrames(30);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  src->PlayOneShot("coin", 0.5f);
  EXPECT_FLOAT_EQ(audio->played().back().volume, 0.4f);
  const int loopVoice = 2;  // the second voice this fresh backend gave out
  src->volume = 0.3f;       // a playing clip follows from the next frame
  StepFrames(1);
  EXPECT_FLOAT_EQ(audio->VolumeOf(loopVoice), 0.3f);
  src->SetMute(true);
  EXPECT_FLOAT_EQ(audio->VolumeOf(loopVoice), 0.f);
  StepFrames(120);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio->stopCount(), 1);  // the one-shot plays on

  src->Play();
  EXPECT_FLOAT_EQ(audio->played().back().volume, 0.f);  // muted
  src->PlayOneShot("coin");
  turret->SetActive(false);  // silences everything it started
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio->stopCount(), 3);

  src->clip.clear();
  src->Play();
  EXPECT_TRUE(log->ContainsPart("Play with no clip"));
}

// A long run plays thousands of clips: the null backend forgets the voices that ended as it goes,
// never one that still sounds.
TEST_F(AnimFxTest, TheNullBackendForgetsOnlyEndedVoices) {
  audio->SetClipLength("hit", 0.05f);
  const int music = audio->Play("bgm", 0.7f, true);
  const int first = audio->Play("hit", 1.f, false);
  int last = first;
  for (int i = 0; i < 1000; ++i) {
    const int next = audio->Play("hit", 0.9f, false);
    ASSERT_TRUE(audio->IsPlaying(last) || last == first) << "voice " << last << " forgotten a frame after it started";
    last = next;
    StepFrames(1);
  }
  EXPECT_FALSE(audio->IsPlaying(first));
  EXPECT_FALSE(audio->IsPlaying(last - 10));
  EXPECT_TRUE(audio->IsPlaying(last));
  EXPECT_FLOAT_EQ(audio->VolumeOf(last), 0.9f);
  EXPECT_TRUE(audio->IsPlaying(music));
  audio->SetVolume(music, 0.2f);
  EXPECT_FLOAT_EQ(audio->VolumeOf(music), 0.2f);
  audio->Stop(first);  // ended long ago: stops nothing
  audio->Stop(music);
  EXPECT_EQ(audio->stopCount(), 1);
  EXPECT_FALSE(audio->IsPlaying(music));
}

// A player that has fired hundreds of one-shots still silences every one that sounds when its
// node goes inactive.
TEST_F(AnimFxTest, ManyOneShotsAllFallSilentWithTheirPlayer) {
  audio->SetClipLength("hit", 0.51f);
  Node* turret = scene->CreateNode("Turret");
  auto* src = turret->AddComponent<AudioSource>();
  for (int i = 0; i < 300; ++i) {
    src->PlayOneShot("hit");
    StepFrames(1);
  }
  const int last = 300;  // this fresh backend numbers its voices from 1
  std::vector<int> sounding;
  for (int v = 1; v <= last; ++v)
    if (audio->IsPlaying(v)) sounding.push_back(v);
  ASSERT_EQ(sounding.size(), 30u);  // half a second of one-shots, one a frame
  turret->SetActive(false);
  EXPECT_EQ(audio->stopCount(), 30);
  for (int v : sounding) EXPECT_FALSE(audio->IsPlaying(v)) << "voice " << v;
}

TEST_F(AnimFxTest, ClonedSourceHasItsOwnVoice) {
  Node* a = scene->CreateNode("Music");
  auto* src = a->AddComponent<AudioSource>();
  src->clip = "bgm";
  src->loop = true;
  src->Play();
  Node* b = scene->Instantiate(*a);  // plays on activation with a voice of its own
  auto* copy = b->GetComponent<AudioSource>();
  EXPECT_TRUE(copy->isPlaying());
  copy->Stop();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(audio->played().size(), 2u);
}

}  // namespace
