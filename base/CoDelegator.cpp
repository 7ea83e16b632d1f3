/*
 * Forwards static calls to the one CoDelegator component, which runs the routines.
 */
#include "base/CoDelegator.h"

eng::RoutineHandle CoDelegator::StartRoutine(eng::Routine routine) {
  // The base class is named because the static overloads hide its StartRoutine; an unqualified
  // call would come back here forever.
  return Instance()->eng::Component::StartRoutine(std::move(routine));
}

eng::RoutineHandle CoDelegator::StartRoutine(std::string name, eng::Routine routine) {
  return Instance()->eng::Component::StartRoutine(std::move(name), std::move(routine));
}

void CoDelegator::StopRoutineEx(const eng::Routine& routine) { Instance()->StopRoutine(routine); }
void CoDelegator::StopRoutineEx(const eng::RoutineHandle& handle) { Instance()->StopRoutine(handle); }
void CoDelegator::StopRoutineEx(std::string_view name) { Instance()->StopRoutine(name); }
