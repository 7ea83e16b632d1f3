#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestScene.h"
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
  auto px = [&](int x, int y) { return Color::FromBytes(data[(y * w + x) * 4], data[(y * w + x) * 4 + 1], data[(y * w + x) * 4 + 2]).ToHex(); };
  EXPECT_EQ(px(50, 50), "#3CB371FF");
  EXPECT_EQ(px(500, 900), "#203040FF");
  stbi_image_free(data);

  // The mouse works as a finger: press and release over the button clicks it.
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
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  // Frame pacing: a frame takes about 1/60 s.
  app.WaitNextFrame();
  float dt = app.WaitNextFrame();
  EXPECT_GT(dt, 0.010f);
  EXPECT_LT(dt, 0.1f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.PumpEvents());
  EXPECT_EQ(quits, 1);
  app.Close();
  EXPECT_FALSE(app.isOpen());
}

}  // namespace
