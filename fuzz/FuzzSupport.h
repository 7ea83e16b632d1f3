#pragma once
// What every libFuzzer target of the game shares: quiet logs, the game's component types, the
// shipped assets as the resource root, a fixed clock and seed, and singletons reset per input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Singleton.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "flow/GameLayers.h"

namespace fuzz {

inline void StartOnce() {
  static bool started = [] {
    setenv("FG_SPRITE_CACHE", "off", 1);  // painted sprites stay in memory, not in the user's cache
    eng::Log::SetStderr(false);
    GameLayers::RegisterAll();
    return true;
  }();
  (void)started;
}

// A fresh game state for one input.
inline void FreshWorld() {
  StartOnce();
  SingletonRegistry::ResetAllForTests();
  eng::Time::Reset();
  eng::Random::Seed(7);
  eng::Clock::Set(std::make_shared<eng::ManualClock>(int64_t{1798070400} * 1000));
  eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// An invariant the code under test promises; breaking it is a finding.
#define FUZZ_CHECK(cond)                                              \
  do {                                                                \
    if (!(cond)) {                                                    \
      __builtin_printf("FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      __builtin_trap();                                               \
    }                                                                 \
  } while (0)

}  // namespace fuzz
