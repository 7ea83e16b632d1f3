#pragma once
// "Now" as the game counts it: whole seconds (or milliseconds) since 1970-01-01 UTC from the
// injectable UTC clock. TimeMgr.GetTimeStamp answers with this; the layers below the time
// counters call it here.
#include <cstdint>

namespace TimeStamp {

// Seconds (seconds true), rounded to nearest with halves to even, or milliseconds.
int64_t Now(bool seconds);

}  // namespace TimeStamp
