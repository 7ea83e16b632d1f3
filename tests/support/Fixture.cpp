#include "support/Fixture.h"

#include <filesystem>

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
  scene = std::make_unique<eng::Scene>();
  eng::Scene::SetCurrent(scene.get());
}

void WorldTest::TearDown() {
  scene.reset();
  eng::Scene::SetCurrent(nullptr);
  SingletonRegistry::ResetAllForTests();
  log->Detach();
  eng::Clock::Set(nullptr);
  eng::Time::Reset();
}

void WorldTest::StepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    clock->AdvanceSeconds(dt);
    scene->Step(dt);
  }
}

void WorldTest::StepSeconds(float seconds, float dt) {
  int n = static_cast<int>(seconds / dt + 0.5f);
  StepFrames(n, dt);
}

std::string WorldTest::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& ch : name)
    if (ch == '/') ch = '_';
  std::filesystem::path dir = std::filesystem::path(FG_TEST_TMP) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace fgtest
