// Play time is written in whole seconds; the part of a second not yet written belongs to one
// session, so a fresh world (every test's, and every restart's) starts with none of it.
#include "base/PlayStats.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/LocalSave.h"
#include "base/Singleton.h"
#include "support/Fixture.h"

namespace {

class PlayStatsTest : public fgtest::WorldTest {};

TEST_F(PlayStatsTest, WholeSecondsAreWrittenAndEveryResetDropsTheUnwrittenPart) {
  PlayStats::Played(0.6);
  EXPECT_EQ(PlayStats::PlaySeconds(), 0);
  PlayStats::Played(0.6);
  EXPECT_EQ(PlayStats::PlaySeconds(), 1);  // 0.2 s left over
  // Not only the first reset: each one starts the part of a second again.
  for (int reset = 0; reset < 3; ++reset) {
    SCOPED_TRACE(reset);
    SingletonRegistry::ResetAllForTests();
    LocalSave::SetInt(PlayStats::PLAY_SECONDS, 0);
    PlayStats::Played(0.9);
    EXPECT_EQ(PlayStats::PlaySeconds(), 0);
    PlayStats::Played(0.05);
    EXPECT_EQ(PlayStats::PlaySeconds(), 0);
  }
  // Bad amounts add nothing.
  PlayStats::Played(-1.0);
  PlayStats::Played(std::numeric_limits<double>::infinity());
  EXPECT_EQ(PlayStats::PlaySeconds(), 0);
  PlayStats::Played(0.05);
  EXPECT_EQ(PlayStats::PlaySeconds(), 1);
}

}  // namespace
