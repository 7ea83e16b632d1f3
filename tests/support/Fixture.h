#pragma once
// A fresh world for every test: singletons reset, a new scene made current, the frame clock at
// zero, a fixed UTC clock and seed, an in-memory preference store, and a capture of the log.
// An Error line fails the test unless the test declared it with ExpectErrors: errors are faults
// of the code or the content, and a test that provokes one says so.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace fgtest {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps the scene n frames of dt seconds each (the UTC clock moves along).
  void StepFrames(int n, float dt = 1.f / 60.f);
  void StepSeconds(float seconds, float dt = 1.f / 60.f);

  // Declares the Error lines this test provokes: each line must contain one of the parts.
  void ExpectErrors(std::initializer_list<std::string> parts);

  // A fresh directory under the build tree for this test.
  std::string TempDir();

  std::unique_ptr<eng::Scene> scene;
  std::shared_ptr<eng::ManualClock> clock;
  std::shared_ptr<eng::LogCapture> log;
  static constexpr int64_t kStartSeconds = 1797984000;  // 2026-12-23 00:00:00 UTC

 private:
  std::shared_ptr<eng::LogCapture> errorWatch_;  // every line, whatever the test clears
  std::vector<std::string> expectedErrors_;
};

}  // namespace fgtest
