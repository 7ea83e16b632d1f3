/*
 * Moves one pooled coin in two tweened legs: Spawn sends it to a random point on a ring, then
 * Collect sends it to the target, where ClearData recycles the node. canCollect turns true only
 * when the first leg ends, so a pointer touching the coin earlier has no effect.
 */
#include "ui/screens/FxCoinProxy.h"

#include <glm/geometric.hpp>

#include "base/ObjectPool.h"
#include "base/ToolMgr.h"
#include "base/Util.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tw.h"
#include "engine/ui/Image.h"

float FxCoinProxy::WorldUnit() {
  int h = eng::Screen::height();
  // A height of 960 gives 96, which is also the fallback while no height is known.
  return h > 0 ? static_cast<float>(h) / 10.f : 96.f;
}

void FxCoinProxy::SetData(const std::string& _iconStr) {
  imgCoin.reset(Util::GetChildControl<eng::Image>(node(), "imgIcon"));
  Util::SetSprite(imgCoin.get(), _iconStr, "UI");
  canCollect = false;
  node()->SetActive(true);
}

void FxCoinProxy::Spawn(const eng::Vec3& start, const eng::Vec3& target, float radius, float size) {
  eng::Node* n = node();
  n->SetPosition(start);
  spawnPos = start;
  targetPos = target;
  n->SetLocalScale(eng::Vec3(size));
  float angle = static_cast<float>(ToolMgr::RangeWithMax(0, 360));
  float unit = WorldUnit();
  flyPos = ToolMgr::GetRotPos(eng::Vec3(start.x, start.y + radius * unit, start.z), start, angle, false);
  // Half a second per layout unit: a radius of 2 takes 1 second.
  float seconds = glm::distance(start, flyPos) / unit * 0.5f;
  tweener.Kill();
  tweener = eng::Tw::Move(n, flyPos, seconds).OnComplete([this] {
    canCollect = true;
    Collect();
  });
}

void FxCoinProxy::Collect() {
  if (!canCollect) return;
  canCollect = false;
  tweener.Kill();
  eng::Node* n = node();
  // At speed 5 and 96 pixels per unit, 480 pixels take 1 second.
  float seconds = glm::distance(n->position(), targetPos) / (speed * WorldUnit());
  tweener = eng::Tw::Move(n, targetPos, seconds).OnComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
  tweener.Kill();
  ObjectPool::Instance()->Recycle(node(), false);
}

void FxCoinProxy::PointerEnter(eng::PointerEventData&) { Collect(); }
