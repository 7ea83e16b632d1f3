#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestScene.h"
#include "engine/anim/AudioBackend.h"
#include "engine/platform/sdl/SdlApp.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/render/MeshBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"

using namespace eng;

namespace {

class RenderWindowTest : public fgtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Without a display (CI) SDL's offscreen video driver stands in for X11.
    const char* display = std::getenv("DISPLAY");
    haveDisplay = display && *display;
    if (!haveDisplay && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Tests make no noise: SDL's silent audio driver stands in for the sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  bool haveDisplay = false;
};

TEST_F(RenderWindowTest, WindowOpensDrawsTakesScreenshotsAndDeliversInput) {
  SdlApp app;
  SdlAppConfig cfg;
  cfg.hidden = !haveDisplay;
  if (!app.Open(cfg)) GTEST_SKIP() << "no video driver available here";
  EXPECT_EQ(app.drawableWidth(), 540);
  EXPECT_EQ(app.drawableHeight(), 960);
  EXPECT_EQ(Screen::width(), 540);
  ASSERT_NE(app.audio(), nullptr);
  EXPECT_EQ(&AudioBackend::Get(), static_cast<AudioBackend*>(app.audio()));

  Camera* cam = MakeCamera(Vec3(0, 0, -10));
  cam->backgroundColor = Color::FromHex("#203040");
  scene->CreateNode("Box")->AddComponent<MeshBox>()->color = Color::FromHex("#D04030");
  Node* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage(canvas, "Button", Vec2(-170, 380), Vec2(100, 100), Color::FromHex("#3CB371"));
  int clicks = 0;
  img->node()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  UiInput input(*scene);
  app.SetUiInput(&input);
  int escapes = 0, quits = 0;
  std::vector<bool> focus;
  app.onEscape = [&] { ++escapes; };
  app.onFocus = [&](bool f) { focus.push_back(f); };
  app.onQuit = [&] { ++quits; };

  // A picture of the window, saved as PNG.
  std::string png = TempDir() + "/window.png";
  ASSERT_TRUE(app.SaveScreenshot(*scene, png));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  auto px = [&](int x, int y) {
    return Color::FromBytes(data[(y * w + x) * 4], data[(y * w + x) * 4 + 1], data[(y * w + x) * 4 + 2]).ToHex();
  };
  EXPECT_EQ(px(50, 50), "#3CB371FF");
  EXPECT_EQ(px(500, 900), "#203040FF");
  stbi_image_free(data);

  // The mouse works as a finger: press and release over the button clicks it. (The window
  // system's own events go first.)
  app.PumpEvents();
  focus.clear();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 50;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.windowID = 0;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&win);
  win.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&win);
  EXPECT_TRUE(app.PumpEvents());
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(escapes, 1);
  // Lost, then gained (a real window may add a gain of its own).
  auto lost = std::find(focus.begin(), focus.end(), false);
  ASSERT_NE(lost, focus.end());
  EXPECT_NE(std::find(lost, focus.end(), true), focus.end());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.PumpEvents());
  EXPECT_EQ(quits, 1);
  app.Close();
  EXPECT_FALSE(app.isOpen());
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioBackend::Get()), nullptr);
}

}  // namespace

#include <fstream>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/platform/sdl/SdlAudio.h"

namespace {

// A mono 16-bit WAV of `frames` samples of one value at 22050 Hz.
void WriteWav(const std::string& file, int frames, int16_t value) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) out.write(reinterpret_cast<const char*>(&value), 2);
}

class RenderWindowAudioTest : public fgtest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    oldRoot = Resources::Root();
    root = TempDir();
    std::filesystem::create_directories(root + "/Sound");
    WriteWav(root + "/Sound/beep.wav", 2205, 8192);  // 0.1 s at a quarter of full scale
    std::ofstream(root + "/Sound/theme.mp3") << "not really";
    Resources::SetRoot(root);
    AudioClips::ClearCache();
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    AudioClips::ClearCache();
    UiTest::TearDown();
  }
  std::string oldRoot, root;
};

TEST_F(RenderWindowAudioTest, MixesClipsAtTheirVolumeUntilTheyEnd) {
  SdlAudio audio;  // no device: the test pulls the mix itself
  int beep = audio.Play("beep", 0.5f, false);
  ASSERT_GT(beep, 0);
  EXPECT_TRUE(audio.IsPlaying(beep));
  std::vector<float> buf(1024 * 2);
  audio.Mix(buf.data(), 1024);
  EXPECT_NEAR(buf[1000], 0.25f * 0.5f, 0.01f);  // resampled to 44.1 kHz stereo, both channels
  EXPECT_NEAR(buf[1001], 0.25f * 0.5f, 0.01f);
  audio.SetVolume(beep, 1.f);
  audio.Mix(buf.data(), 1024);
  EXPECT_NEAR(buf[1000], 0.25f, 0.01f);
  // 0.1 s is 4410 frames: gone after a few more buffers.
  for (int i = 0; i < 4; ++i) audio.Mix(buf.data(), 1024);
  EXPECT_FALSE(audio.IsPlaying(beep));
  EXPECT_EQ(buf[2 * 1000], 0.f);

  // Loops go on until stopped; voices add up and clip at full scale.
  int a = audio.Play("Sound/beep", 1.f, true);
  int b = audio.Play("beep", 1.f, true);
  int c = audio.Play("beep", 1.f, true);
  int d = audio.Play("beep", 1.f, true);
  int e = audio.Play("beep", 1.f, true);
  for (int i = 0; i < 10; ++i) audio.Mix(buf.data(), 1024);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_EQ(buf[500], 1.f);
  for (int v : {a, b, c, d, e}) audio.Stop(v);
  EXPECT_EQ(audio.voiceCount(), 0u);

  // What cannot play says so once and gives no voice.
  EXPECT_EQ(audio.Play("missing", 1.f, false), 0);
  EXPECT_EQ(audio.Play("missing", 1.f, false), 0);
  EXPECT_EQ(audio.Play("theme", 1.f, false), 0);
  EXPECT_TRUE(log->ContainsPart("Audio: no sound file for Sound/missing"));
  EXPECT_TRUE(log->ContainsPart("only WAV and Ogg Vorbis"));
  int missingLines = 0;
  for (auto& l : log->Lines()) missingLines += l.text.find("Sound/missing") != std::string::npos;
  EXPECT_EQ(missingLines, 1);
}

}  // namespace
