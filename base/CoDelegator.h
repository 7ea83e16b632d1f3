#pragma once
// Hosts delayed routines for code that is not itself a scene component.
#include <string_view>

#include "base/Singleton.h"

class CoDelegator : public SingletonComponent<CoDelegator> {
 public:
  static eng::RoutineHandle StartRoutine(eng::Routine routine);
  static eng::RoutineHandle StartRoutine(std::string name, eng::Routine routine);
  static void StopRoutineEx(const eng::Routine& routine);
  static void StopRoutineEx(const eng::RoutineHandle& handle);
  static void StopRoutineEx(std::string_view name);
};
