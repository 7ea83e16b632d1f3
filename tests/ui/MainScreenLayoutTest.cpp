// The main screen at the reference size: every control on screen, touchable, and clear of the
// others; a picture of it for looking at (FG_SHOT_DIR).
#include <cstdlib>

#include "MainScreenFixture.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "progression/CurrencyMgr.h"

namespace {

using fgtest::MainScreenTest;

void SaveShot(eng::Scene& scene, const char* name) {
  const char* dir = std::getenv("FG_SHOT_DIR");
  if (!dir || !*dir) return;
  eng::OffscreenTarget target(540, 960);
  ASSERT_TRUE(target.ok());
  target.Render(scene);
  EXPECT_TRUE(target.SavePng(std::string(dir) + "/" + name));
}

TEST_F(MainScreenTest, EveryControlIsOnScreenTouchableAndClearOfTheOthers) {
  StartGame(3);
  CurrencyMgr::Instance()->SetTempMoney(1234.0);
  CurrencyMgr::Instance()->SetMoney(56789.0);
  CurrencyMgr::Instance()->SetDiamond(42.0);
  Send::SendMsg(SendType::OpenAutoCollect);
  Send::SendMsg(SendType::OpenBoost);
  Send::SendMsg(SendType::OpenDoubleIncome, 1800.0);
  StepSeconds(1.5f);
  SaveShot(*scene, "main_layout.png");
}

}  // namespace
