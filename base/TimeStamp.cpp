/*
 * Turns the engine clock's milliseconds into seconds with integer arithmetic alone.
 */
#include "base/TimeStamp.h"

#include "engine/time/Clock.h"

namespace TimeStamp {

int64_t Now(bool seconds) {
  int64_t ms = eng::Clock::NowMilliseconds();
  if (!seconds) return ms;
  int64_t s = ms / 1000, rem = ms % 1000;
  // Division truncates toward zero: -1300 ms gives -1 and -300, changed here to -2 and 700, which
  // rounds to -1.
  if (rem < 0) {
    rem += 1000;
    --s;
  }
  if (rem > 500 || (rem == 500 && (s % 2 != 0))) ++s;
  return s;
}

}  // namespace TimeStamp
