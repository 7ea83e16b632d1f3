/*
 * Builds the world a test runs in, moves it forward and takes it down again. SetUp resets the
 * global state, then installs the clock, the store, two log captures and the current scene. The
 * step methods move clock and scene together, and TearDown dismantles it all and fails the test
 * for error lines it did not declare.
 */
#include "support/Fixture.h"

#include <filesystem>

#include "base/AcNumMgr.h"
#include "base/Lang.h"
#include "base/Singleton.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace fgtest {

void WorldTest::SetUp() {
  SingletonRegistry::ResetAllForTests();
  eng::Time::Reset();
  eng::Random::Seed(12345);
  clock = std::make_shared<eng::ManualClock>(kStartSeconds * 1000);
  eng::Clock::Set(clock);
  eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
  eng::Log::SetStderr(false);
  log = eng::LogCapture::Attach();
  errorWatch_ = eng::LogCapture::Attach();
  expectedErrors_.clear();
  scene = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene.get());
  // Tests check the game's original (Chinese) texts and the default notation unless they say otherwise.
  // The string tables start afresh too: no id is reported missing yet.
  Lang::ReloadTables();
  Lang::Set(Language::Chinese);
  AcNumMgr::SetNotation(AcNumMgr::Notation::Suffix);
}

void WorldTest::TearDown() {
  scene.reset();
  eng::Scene::SetCurrent(nullptr);
  SingletonRegistry::ResetAllForTests();
  // The captures are detached only now, so lines logged while the scene and the singletons went
  // down are checked too.
  log->Detach();
  errorWatch_->Detach();
  for (const auto& line : errorWatch_->Lines()) {
    if (line.level != eng::LogLevel::Error) continue;
    bool declared = false;
    for (const auto& part : expectedErrors_) declared = declared || line.text.find(part) != std::string::npos;
    if (!declared) ADD_FAILURE() << "undeclared Error line (ExpectErrors it if the test means it): " << line.text;
  }
  eng::Clock::Set(nullptr);
  eng::Time::Reset();
}

void WorldTest::StepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    // The clock moves first, so code stepped in a frame reads the time of that frame's end: 0.25
    // in a first frame of 0.25.
    clock->AdvanceSeconds(dt);
    scene->Step(dt);
  }
}

void WorldTest::StepSeconds(float seconds, float dt) {
  // Rounds to the nearest frame count, so a quotient a hair under a whole number does not lose a
  // frame.
  int n = static_cast<int>(seconds / dt + 0.5f);
  StepFrames(n, dt);
}

void WorldTest::ExpectErrors(std::initializer_list<std::string> parts) {
  expectedErrors_.insert(expectedErrors_.end(), parts.begin(), parts.end());
}

std::string WorldTest::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests have slashes in their names, which would otherwise create nested folders.
  for (char& ch : name)
    if (ch == '/') ch = '_';
  std::filesystem::path dir = std::filesystem::path(FG_TEST_TMP) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace fgtest
