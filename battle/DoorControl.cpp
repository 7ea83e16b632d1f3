#include "battle/DoorControl.h"

#include "battle/BattleLinks.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleFx.h"
#include "engine/core/Node.h"

void DoorControl::Awake() { Find(); }

void DoorControl::Find() {
  eng::Node* self = node();
  if (!ani)
    if (eng::Node* d = self->Find("D03")) ani = d->GetComponent<eng::Animator>();
  // The door's animation only shows it open (the floor keeps whether it is): a run that never
  // draws a frame leaves it still, with its open flag set all the same.
  if (ani) ani->SetEnabled(!BattleLinks::Screenless());
  if (!Smoke_Attack)
    if (eng::Node* s = self->Find("Smoke_Attack")) Smoke_Attack = s->GetComponent<eng::ParticleFx>();
  if (!Smoke_open)
    if (eng::Node* s = self->Find("Smoke_open")) Smoke_open = s->GetComponent<eng::ParticleFx>();
}

void DoorControl::OnStart() {
  // A door inside a building that has not been shown yet has not woken up.
  Find();
  if (!ani) return;
  if (ani->GetBool("IsOpen")) return;
  ani->SetBool("IsOpen", true);
  ani->SetTrigger("Open");
  if (Smoke_Attack) Smoke_Attack->Play();
  if (Smoke_open) Smoke_open->Play();
}
