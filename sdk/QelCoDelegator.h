#pragma once
// The bundle's own delayed-routine host, on the bundle object: the ad adapter's load routines and
// the local social SDK's start-up wait run here.
#include <string_view>

#include "base/Singleton.h"
#include "engine/routine/Routine.h"

class QelCoDelegator : public SingletonComponent<QelCoDelegator> {
 public:
  // On the live instance (made on first use); an empty handle, with an error line, when there is
  // no scene to host it.
  static eng::RoutineHandle StartRoutineEx(eng::Routine routine);
  static void StopRoutineEx(const eng::Routine& routine);
  static void StopRoutineEx(const eng::RoutineHandle& handle);
  static void StopRoutineEx(std::string_view name);
};
