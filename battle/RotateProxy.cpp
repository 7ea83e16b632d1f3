/*
 * Adds speed times the frame's duration to a node's local Euler angles, so the turning rate does
 * not depend on the frame rate.
 */
#include "battle/RotateProxy.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

void RotateProxy::LoadFields(const eng::Fields& f) { speed = f.GetVec3("speed", speed); }

void RotateProxy::Update() { node()->SetLocalEulerAngles(node()->localEulerAngles() + speed * eng::Time::deltaTime()); }
