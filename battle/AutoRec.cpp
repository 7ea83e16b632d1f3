/*
 * Plays a pooled effect's particle systems, waits `time` seconds in a routine, then stops them and
 * recycles the node. OnStart stops them before Show plays them, so a reused node does not carry on
 * from its last run.
 */
#include "battle/AutoRec.h"

#include "base/ObjectPool.h"
#include "battle/BattleLinks.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace {
eng::Routine RecAfter(AutoRec* self, float seconds) {
  co_await eng::WaitForSeconds(seconds);
  self->Rec();
}
}  // namespace

void AutoRec::LoadFields(const eng::Fields& f) { time = f.GetFloat("time", time); }

void AutoRec::Awake() { Now = node()->GetComponentsInChildren<eng::ParticleFx>(true); }

void AutoRec::OnStart() {
  for (auto* fx : Now) fx->Stop();
  Show();
}

void AutoRec::Show() {
  for (auto* fx : Now) fx->Play();
  StartRoutine("Rec", RecAfter(this, time));
}

void AutoRec::Rec() {
  for (auto* fx : Now) fx->Stop();
  ObjectPool::Instance()->Recycle(node(), true);
}
