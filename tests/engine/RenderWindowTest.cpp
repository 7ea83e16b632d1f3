#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestScene.h"
#include "engine/anim/AudioBackend.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/sdl/SdlApp.h"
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
  std::vector<std::string> keys;
  app.onKey = [&](const std::string& k) { keys.push_back(k); };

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
  for (SDL_Keycode k : {SDLK_u, SDLK_SPACE}) {
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = k;
    SDL_PushEvent(&other);
  }
  SDL_Event withCtrl{};  // Ctrl+S is not the shop
  withCtrl.type = SDL_KEYDOWN;
  withCtrl.key.keysym.sym = SDLK_s;
  withCtrl.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&withCtrl);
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
  EXPECT_EQ(keys, (std::vector<std::string>{"U", "Space"}));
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

// The window draws in software exactly where OpenGL would, and FG_RENDERER's values.
TEST(WindowRendererChoice, SoftwareWhereOpenGlHasNoDirectRendering) {
  struct Case {
    bool x11;
    std::vector<std::string> extensions;
    const char* libglAlwaysSoftware;
    bool software;
  };
  const Case cases[] = {
      {true, {"GLX", "MIT-SHM"}, nullptr, true},             // a virtual frame buffer
      {true, {"GLX", "DRI3", "DRI2"}, nullptr, false},       // Mesa on a card
      {true, {"GLX", "DRI2"}, nullptr, false},               // an older X server
      {true, {"GLX", "NV-GLX"}, nullptr, false},             // NVIDIA's own driver
      {true, {"GLX", "DRI3"}, "1", true},                    // Mesa told to draw in software
      {true, {"GLX", "DRI3"}, "0", false},
      {true, {"GLX", "DRI3"}, "", false},
      {false, {}, nullptr, false},                           // not X11: taken to have a card
      {false, {}, "true", true},
  };
  for (const Case& c : cases) {
    auto has = [&](const char* name) {
      return std::find(c.extensions.begin(), c.extensions.end(), name) != c.extensions.end();
    };
    EXPECT_EQ(GlWouldBeSoftware(c.x11, has, c.libglAlwaysSoftware), c.software)
        << c.x11 << " " << c.extensions.size() << " " << (c.libglAlwaysSoftware ? c.libglAlwaysSoftware : "-");
  }
  // An X display that cannot be asked keeps OpenGL.
  EXPECT_FALSE(GlWouldBeSoftware(true, nullptr, nullptr));

  // What OpenGL calls itself once made: Mesa's software rasterisers, or a card.
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "swrast"})
    EXPECT_TRUE(GlRendererIsSoftware(soft)) << soft;
  for (const char* card : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                           "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""})
    EXPECT_FALSE(GlRendererIsSoftware(card)) << card;

  EXPECT_EQ(ParseWindowRenderer(""), WindowRenderer::Auto);
  EXPECT_EQ(ParseWindowRenderer("auto"), WindowRenderer::Auto);
  EXPECT_EQ(ParseWindowRenderer("gpu"), WindowRenderer::Gpu);
  EXPECT_EQ(ParseWindowRenderer("software"), WindowRenderer::Software);
  EXPECT_EQ(ParseWindowRenderer("Software"), WindowRenderer::Software);
  EXPECT_EQ(ParseWindowRenderer("opengl"), std::nullopt);
}

}  // namespace

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/sdl/MixerAudio.h"
#include "engine/time/Time.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"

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

// Reads a 16-bit stereo WAV written by the recorder: samples as floats, interleaved.
std::vector<float> ReadWav(const std::string& file, int& rate) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return out;
  std::memcpy(&rate, bytes.data() + 24, 4);
  uint32_t data = 0;
  std::memcpy(&data, bytes.data() + 40, 4);
  EXPECT_EQ(data, bytes.size() - 44);  // the header was finished with the real size
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int16_t v;
    std::memcpy(&v, bytes.data() + i, 2);
    out.push_back(v / 32768.f);
  }
  return out;
}

TEST_F(RenderWindowAudioTest, RecorderMixesInStepWithTheGameClock) {
  Time::Reset();
  std::string file = root + "/rec.wav";
  {
    MixerAudio audio;  // no device: the disk driver into nothing, paced by the game clock
    ASSERT_TRUE(audio.OpenRecorder(file));
    auto runTo = [&](double t) {
      while (Time::unscaledTime() < t - 1e-9) {
        Time::BeginFrame(1.f / 100.f);
        audio.Advance(Time::unscaledTime());
      }
    };
    int beep = audio.Play("beep", 0.5f, false);  // 0.1 s at half volume from t = 0
    ASSERT_GT(beep, 0);
    EXPECT_TRUE(audio.IsPlaying(beep));
    EXPECT_NEAR(audio.ClipLength("beep"), 0.1, 0.001);
    runTo(0.2);
    EXPECT_FALSE(audio.IsPlaying(beep));
    int loop = audio.Play("Sound/beep", 1.f, true);
    runTo(0.3);
    audio.SetVolume(loop, 0.25f);
    runTo(0.4);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    runTo(0.5);

    AudioBackend::Level l;
    ASSERT_TRUE(audio.RecordedLevel(0.0, 0.09, l));
    EXPECT_NEAR(l.rms, 0.125f, 0.01f);
    ASSERT_TRUE(audio.RecordedLevel(0.12, 0.18, l));
    EXPECT_EQ(l.peak, 0.f);
    EXPECT_GT(l.seconds, 0.03);

    // What cannot play says so once and gives no voice.
    EXPECT_EQ(audio.Play("missing", 1.f, false), 0);
    EXPECT_EQ(audio.Play("missing", 1.f, false), 0);
    EXPECT_EQ(audio.Play("theme", 1.f, false), 0);
    audio.Close();
  }
  EXPECT_TRUE(log->ContainsPart("Audio: no sound file for Sound/missing"));
  EXPECT_TRUE(log->ContainsPart("only WAV and Ogg Vorbis"));
  int missingLines = 0;
  for (auto& l : log->Lines()) missingLines += l.text.find("Sound/missing") != std::string::npos;
  EXPECT_EQ(missingLines, 1);

  int rate = 0;
  std::vector<float> s = ReadWav(file, rate);
  EXPECT_EQ(rate, MixerAudio::kRate);
  // Exactly as long as the game ran.
  ASSERT_EQ(s.size(), static_cast<size_t>(std::llround(Time::unscaledTime() * rate)) * 2);
  auto at = [&](double t, int channel) { return s[static_cast<size_t>(t * rate) * 2 + channel]; };
  EXPECT_NEAR(at(0.05, 0), 0.125f, 0.01f);  // both channels, at the voice's volume
  EXPECT_NEAR(at(0.05, 1), 0.125f, 0.01f);
  EXPECT_EQ(at(0.15, 0), 0.f);               // the clip ended
  EXPECT_NEAR(at(0.25, 0), 0.25f, 0.01f);    // the loop, at full volume
  EXPECT_NEAR(at(0.35, 0), 0.0625f, 0.01f);  // turned down
  EXPECT_EQ(at(0.45, 0), 0.f);               // stopped
}

TEST_F(RenderWindowAudioTest, SameRunRecordsTheSameSamples) {
  auto record = [&](const std::string& file, float dt) {
    Time::Reset();
    MixerAudio audio;
    EXPECT_TRUE(audio.OpenRecorder(file));
    for (int i = 0; Time::unscaledTime() < 1.0; ++i) {
      if (i % 7 == 0) audio.Play("beep", 0.3f + 0.01f * (i % 5), false);
      Time::BeginFrame(dt);
      audio.Advance(Time::unscaledTime());
    }
    audio.Close();
    int rate = 0;
    return ReadWav(file, rate);
  };
  std::vector<float> a = record(root + "/a.wav", 1.f / 60.f);
  std::vector<float> b = record(root + "/b.wav", 1.f / 60.f);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

}  // namespace
