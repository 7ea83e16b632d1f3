/*
 * Counts waitTime down by frame time until it reaches zero or less.
 */
#include "sdk/WaitLogEvent.h"

#include "engine/time/Time.h"

void WaitLogEvent::Update() {
  if (waitTime > 0.f) waitTime -= eng::Time::deltaTime();
}
