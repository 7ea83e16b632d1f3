/*
 * Renders a scene off screen into a PNG file on request.
 */
#include "support/Shots.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/headless/OffscreenTarget.h"

namespace fgtest {

void SaveShot(eng::Scene& scene, const std::string& file) {
  const char* dir = std::getenv("FG_SHOT_DIR");
  if (!dir || !*dir) return;
  eng::OffscreenTarget target(540, 960);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(target.ok());
  target.Render(scene);
  EXPECT_TRUE(target.SavePng(std::string(dir) + "/" + file)) << file;
}

}  // namespace fgtest
