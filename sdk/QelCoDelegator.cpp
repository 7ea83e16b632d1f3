/*
 * Forwards routines to the shared host component, so callers need no component of their own.
 */
#include "sdk/QelCoDelegator.h"

#include "sdk/QelLog.h"

eng::RoutineHandle QelCoDelegator::StartRoutineEx(eng::Routine routine) {
  QelCoDelegator* host = Instance();
  if (!host) {
    QelLog::LogE("QelCoDelegator", "No scene to run a delayed routine in");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

// The stop methods check HasInstance first, so that stopping a routine doesn't create a host just
// for that.
void QelCoDelegator::StopRoutineEx(const eng::Routine& routine) {
  if (HasInstance()) Instance()->StopRoutine(routine);
}

void QelCoDelegator::StopRoutineEx(const eng::RoutineHandle& handle) {
  if (HasInstance()) Instance()->StopRoutine(handle);
}

void QelCoDelegator::StopRoutineEx(std::string_view name) {
  if (HasInstance()) Instance()->StopRoutine(name);
}
