/*
 * Lifts a label each frame and fades its canvas group, restarting whenever the node is enabled.
 */
#include "battle/FloatUp.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

void FloatUp::LoadFields(const eng::Fields& f) {
  rise = f.GetFloat("rise", rise);
  life = f.GetFloat("life", life);
  fadeFrom = f.GetFloat("fadeFrom", fadeFrom);
}

void FloatUp::OnEnable() {
  elapsed = 0.f;
  SetAlpha(1.f);
}

void FloatUp::Update() {
  float dt = eng::Time::deltaTime();
  elapsed += dt;
  node()->SetPosition(node()->position() + eng::Vec3(0.f, rise * dt, 0.f));
  float start = life * fadeFrom;
  // With life 1 and fadeFrom 0.5, elapsed 0.75 gives alpha 0.5; life > start avoids dividing by
  // zero when fadeFrom is 1.
  if (elapsed > start && life > start) SetAlpha(1.f - (elapsed - start) / (life - start));
}

void FloatUp::SetAlpha(float a) {
  if (auto* group = node()->GetComponent<eng::CanvasGroup>()) group->SetAlpha(a);
}
