// The window draws a frame again only where it changed: over the running main screen (ten floors
// fighting, money counting, a window opening and closing over it) that gives, frame after frame,
// the very pixels of drawing the whole frame.
#include <algorithm>

#include "MainScreenFixture.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/render/FrameSkipBackend.h"
#include "engine/render/Renderer.h"
#include "progression/CurrencyMgr.h"
#include "ui/WindowMgr.h"

namespace {

using MainScreenRedrawTest = fgtest::MainScreenTest;

TEST_F(MainScreenRedrawTest, DrawingOnlyWhatChangedShowsTheWholeFrame) {
  StartGame(9);
  CurrencyMgr::Instance()->SetMoney(1e9);
  StepSeconds(2.f);  // enemies on every floor
  eng::OffscreenTarget partialTarget(540, 960), wholeTarget(540, 960);
  ASSERT_TRUE(partialTarget.ok() && wholeTarget.ok());
  eng::FrameSkipBackend skip(partialTarget.backend());
  eng::Renderer partial(skip);
  std::vector<uint8_t> a, b;
  auto frame = [&](int n) {
    partial.Render(*scene);
    wholeTarget.Render(*scene);
    ASSERT_TRUE(partialTarget.backend().ReadPixels(a));
    ASSERT_TRUE(wholeTarget.backend().ReadPixels(b));
    if (a != b) {
      size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin()) / 4;
      FAIL() << "frame " << n << ": pixel " << at % 540 << "," << at / 540 << " differs";
    }
    StepFrames(1);
  };
  for (int n = 0; n < 40; ++n) ASSERT_NO_FATAL_FAILURE(frame(n));
  TapMain("Root/Bottom/btnUpgrade");
  for (int n = 40; n < 80; ++n) ASSERT_NO_FATAL_FAILURE(frame(n));
  WindowMgr::Instance()->TopWindow()->CloseWindow();
  for (int n = 80; n < 120; ++n) ASSERT_NO_FATAL_FAILURE(frame(n));
  EXPECT_GT(skip.framesPartial(), 40u);
}

}  // namespace
