/*
 * Runs one floor: its saved level, threat, resets and door, its enemy spawns, its payouts and its
 * two panels. OnStart loads the saved values first, since the panels, model and view set up after
 * it read them. While IsBattle is set, Update counts toward maxTime and spawns enemies, which
 * report kills and escapes back as threat, and threat in turn feeds into maxTime. ChangeBattle
 * decides from the lock state and the floor below whether to fight and whether the door opens.
 * Clear releases enemies and panels but leaves the saved values, which ReSetThis relies on to load
 * the floor again.
 */
#include "battle/RoadControl.h"

#include <cmath>
#include <cstring>

#include "base/SoundMgr.h"

#include <limits>

#include "base/AcNumMgr.h"
#include "base/CurrentWorld.h"
#include "base/LocalSave.h"
#include "base/ObjectPool.h"
#include "base/PlayStats.h"
#include "base/Send.h"
#include "battle/BattleLinks.h"
#include "battle/CameraMgr.h"
#include "battle/CulMgr.h"
#include "battle/DoorControl.h"
#include "battle/EnemyControl.h"
#include "battle/FlyMoney.h"
#include "battle/FlyMoneyMgr.h"
#include "battle/RoadLockUI.h"
#include "battle/RoadMgr.h"
#include "battle/RoadUI.h"
#include "battle/WeaponControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBox.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiLayout.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CurrencyMgr.h"
#include "refdata/RefEnums.h"

RoadControl::RoadControl() = default;

RoadControl::RoadControl(const RoadControl& other) : eng::ComponentT<RoadControl>(other), RoadControlSettings(other) {}

RoadControl::~RoadControl() = default;

// ---------------------------------------------------------------- saved properties

void RoadControl::SetWallCdt(WallCdt value) {
  // Each of these setters changes the value and its save together, under a key LoadData builds, so
  // LoadData has to run first.
  m_wallCdt = value;
  LocalSave::SetInt(WALLCDT, static_cast<int32_t>(value));
}

void RoadControl::SetRoadLV(int value) {
  // A level above the maximum is dropped, so LevelUp on a full floor keeps the level it has.
  if (value > RoadLvMax) return;
  if (value == RoadLvMax && roadUI) roadUI->SetView();
  m_RoadLV = value;
  LocalSave::SetInt(ROADLV, value);
}

void RoadControl::SetThreatLevel(int value) {
  m_ThreatLevel = value;
  LocalSave::SetInt(THREATLEVEL, value);
}

void RoadControl::SetReSet(int value) {
  m_ReSet = value;
  LocalSave::SetInt(RESET, value);
}

// ---------------------------------------------------------------- start

void RoadControl::OnStart(int _bh, LockCdt _lockCdt) { OnStart(_bh, _lockCdt, CurrentWorld::GameLv()); }

void RoadControl::OnStart(int _bh, LockCdt _lockCdt, int world) {
  bh = _bh;
  lockCdt = _lockCdt;
  level = world;
  eng::Node* self = node();
  WeaponF = self->Find("Weapon");
  weaponControl = WeaponF ? WeaponF->GetComponent<WeaponControl>() : nullptr;
  TransUI = self->Find("UI");
  TransLockUI = self->Find("LockUI");
  EnemyStartPos = self->Find("Enemy/StartPos");
  EnemyEndPos = self->Find("Enemy/EndPos");
  EnemyDotF = self->Find("Enemy/Dot");
  FlyMoneyF = self->Find("FlyMoneyF");
  LoadData();
  SetUI();
  SetModel();
  SetView();
}

void RoadControl::LoadData() {
  WALLCDT = LocalSave::FloorKey(WALLCDT_, bh, level);
  ROADLV = LocalSave::FloorKey(ROADLV_, bh, level);
  THREATLEVEL = LocalSave::FloorKey(THREATLEVEL_, bh, level);
  RESET = LocalSave::FloorKey(RESET_, bh, level);
  CulMgr* cul = CulMgr::Instance();
  m_RoadLV = LocalSave::GetIntInRange(ROADLV, 1, 1, 25);
  m_wallCdt = LocalSave::GetInt(WALLCDT, 0) == static_cast<int>(WallCdt::None) ? WallCdt::None : WallCdt::Have;
  MinThreatLevel = cul->GetThreatLevel(m_RoadLV);
  int stored = LocalSave::GetInt(THREATLEVEL, 0);
  // The saved threat may lie below the minimum for the level: saved 4 with a minimum of 10 starts
  // at 10.
  m_ThreatLevel = stored > MinThreatLevel ? stored : MinThreatLevel;
  m_ReSet = LocalSave::GetIntInRange(RESET, 0, 0, std::numeric_limits<int32_t>::max());
  maxTime = cul->GetCreateTime(m_RoadLV, m_ThreatLevel);
  nowTime = maxTime;
}

void RoadControl::SetUI() {
  eng::Node* self = node();
  roadUI = std::make_unique<RoadUI>(bh, self->Find("UI/productLineUI"), this);
  roadLockUI = std::make_unique<RoadLockUI>(bh, self->Find("LockUI/FactoryUI"), this);
}

void RoadControl::SetModel() {
  DoorModel.clear();
  doorControls.clear();
  if (eng::Node* doorPos = node()->Find("DoorPos")) {
    for (const auto& child : doorPos->children()) {
      child->SetActive(false);
      DoorModel.push_back(child.get());
      doorControls.push_back(child->GetComponent<DoorControl>());
    }
  }
  if (level == 1) {
    if (EnemyEndPos) EnemyEndPos->SetLocalPosition(eng::Vec3(6.f, 0.f, 0.f));
    if (WeaponF) WeaponF->SetLocalPosition(eng::Vec3(0.f, 0.f, 15.f));
  } else if (level == 2) {
    if (EnemyEndPos) EnemyEndPos->SetLocalPosition(eng::Vec3(4.3f, 0.f, 0.f));
    if (WeaponF) WeaponF->SetLocalPosition(eng::Vec3(0.f, 0.f, 16.5f));
  }
  // World 1 uses door 0. A level of 0 wraps to a huge index, which the size checks turn into no
  // door.
  size_t door = static_cast<size_t>(level - 1);
  NowDoor = door < DoorModel.size() ? DoorModel[door] : nullptr;
  NowDoorControl = door < doorControls.size() ? doorControls[door] : nullptr;
  if (NowDoor) NowDoor->SetActive(true);
  if (weaponControl) {
    weaponControl->OnStart(this);
    weaponControl->SetView();
  }
}

void RoadControl::SetView() {
  // A floor in any other state, such as None or UnShowUnLock, shows neither turrets nor a panel.
  bool weapons = lockCdt == LockCdt::UnLock;
  bool panel = lockCdt == LockCdt::UnLock;
  bool lockPanel = lockCdt == LockCdt::Lock;
  if (WeaponF) WeaponF->SetActive(weapons);
  if (TransUI) TransUI->SetActive(panel);
  if (TransLockUI) TransLockUI->SetActive(lockPanel);
  if (m_RoadLV == 25 && roadUI) roadUI->SetView();
}

// ---------------------------------------------------------------- unlock, level, reset

void RoadControl::Show() {
  // Floor 0 has no floor below it, and ChangeBattle returns early for it, so its door opens here.
  if (bh == 0) OpenDoor();
  BattleLinks::OpenNewFloorWindow(bh);
  SoundMgr::Instance()->PlaySound("unlock");
  RoadMgr::Instance()->LevelUp();
  Send::SendMsg(SendType::MissionValueAdd, MissionType::UnLockRoad, 1.0, bh);
  lockCdt = LockCdt::UnLock;
  SetView();
  RoadMgr::Instance()->RoadControlsChangeBattle();
}

void RoadControl::ChangeBattle() {
  // A door saved as open has to be shown open again after loading; DoorControl ignores the call
  // when it already is.
  if (m_wallCdt == WallCdt::None && NowDoorControl) NowDoorControl->OnStart();
  IsBattle = lockCdt == LockCdt::Lock || lockCdt == LockCdt::UnLock;
  if (m_wallCdt == WallCdt::None || bh == 0) return;
  RoadControl* below = RoadMgr::Instance()->GetLastRoadControl(bh);
  if (!below) return;
  // A locked floor opens its door once the floor below reaches level 10. An unlocked floor does so
  // while the one below stands at 9 or less, as when that floor was reset to 1.
  if (lockCdt == LockCdt::Lock) {
    if (below->RoadLV() >= 10) OpenDoor();
  } else if (lockCdt == LockCdt::UnLock) {
    if (below->RoadLV() <= 9) OpenDoor();
  }
}

void RoadControl::OpenDoor() {
  if (m_wallCdt != WallCdt::Have) return;
  SetWallCdt(WallCdt::None);
  if (NowDoorControl) NowDoorControl->OnStart();
}

void RoadControl::LevelUp() {
  SetRoadLV(m_RoadLV + 1);
  if (weaponControl) weaponControl->SetView();
  CulMgr* cul = CulMgr::Instance();
  maxTime = cul->GetCreateTime(m_RoadLV, m_ThreatLevel);
  MinThreatLevel = cul->GetThreatLevel(m_RoadLV);
  // Raises the threat to the new level's minimum and leaves a higher one alone: threat 12 stays 12
  // against a minimum of 10.
  if (m_ThreatLevel < MinThreatLevel) SetThreatLevel(MinThreatLevel);
  RoadMgr::Instance()->RoadControlsChangeBattle();
}

// Starts the floor over at level 1 with one more reset. Level and resets are saved before
// LoadData, which reads them back; the door's state is not written, so an open door stays open.
void RoadControl::ReSetThis() {
  Clear();
  SetRoadLV(1);
  SetReSet(m_ReSet + 1);
  PlayStats::FloorReset();
  LoadData();
  SetUI();
  SetModel();
  SetView();
  CulMgr* cul = CulMgr::Instance();
  MinThreatLevel = cul->GetThreatLevel(m_RoadLV);
  // LoadData keeps a saved threat above the minimum, so a reset floor would go on with its old
  // threat; this puts it down to the level 1 minimum, and maxTime is then worked out anew.
  SetThreatLevel(MinThreatLevel);
  maxTime = cul->GetCreateTime(m_RoadLV, m_ThreatLevel);
  // The restarted floor spawns on its first frame, as a freshly started one does.
  nowTime = maxTime;
  ChangeBattle();
  if (roadUI) roadUI->SetView();
}

// ---------------------------------------------------------------- threat

void RoadControl::AddThreat(int Grade) {
  int max = CulMgr::Instance()->ThreatMax;
  int t = m_ThreatLevel + Grade;
  // With a ThreatMax of 100, a kill's 3 points take threat 99 to 100, not 102. The new maxTime
  // applies to the wait already running, as nowTime is kept.
  SetThreatLevel(t < max ? t : max);
  maxTime = CulMgr::Instance()->GetCreateTime(m_RoadLV, m_ThreatLevel);
}

void RoadControl::DecreaseThreat(int Grade) {
  int t = m_ThreatLevel - Grade;
  SetThreatLevel(t > MinThreatLevel ? t : MinThreatLevel);
  maxTime = CulMgr::Instance()->GetCreateTime(m_RoadLV, m_ThreatLevel);
}

void RoadControl::WallDamage(int /*damage*/) {}

// ---------------------------------------------------------------- enemies

void RoadControl::Update() {
  if (!IsBattle) return;
  speed = AutoRewardMgr::Instance()->BoostOpen() ? 2.f : 1.f;
  // Under the boost a 5 second interval passes in 2.5. The timer restarts even when GetOneEnemyDot
  // finds the floor full, so a freed place waits for the timer to fill again.
  if (nowTime < maxTime) {
    nowTime += eng::Time::deltaTime() * speed;
  } else {
    nowTime = 0.f;
    GetOneEnemyDot();
  }
}

void RoadControl::GetOneEnemyDot() {
  CulMgr* cul = CulMgr::Instance();
  if (static_cast<int>(enemyControls.size()) >= cul->GetEnemyMax(m_RoadLV)) return;
  eng::Node* go = ObjectPool::Instance()->GetGO("Enemy", "EnemyDot_" + std::to_string(level), EnemyDotF, false);
  if (!go) return;
  EnemyControl* enemy = go->GetComponent<EnemyControl>();
  if (!enemy) {
    ObjectPool::Instance()->Recycle(go, true);
    return;
  }
  float y = eng::Random::Range(-StartPosOffset, StartPosOffset);
  eng::Vec3 start = EnemyStartPos ? EnemyStartPos->localPosition() : eng::Vec3(0.f);
  go->SetLocalPosition(start + eng::Vec3(0.f, y, 0.f));
  go->SetLocalEulerAngles(eng::Vec3(0.f));
  float r1 = eng::Random::value();
  bool boss = r1 <= cul->DoubleHealthPro;
  int health = cul->GetEnemyHealth(m_RoadLV, boss, static_cast<float>(m_ThreatLevel));
  // 1073741823 x 2 is 2147483646 and still fits an int; anything larger is clamped to the highest
  // int instead of overflowing.
  if (boss) health = health > 1073741823 ? 2147483647 : health * 2;
  float r2 = eng::Random::value();
  // The field is a threshold for normal speed: at 0.9, a draw of 0.95 makes a runner.
  float factor = r2 > cul->DoubleSpeedPro ? 2.f : 1.f;
  enemy->OnStart(bh, y, health, EnemyStartPos, EnemyEndPos, this, factor);
  // Bosses stand a size larger and runners lean into their run, so both read at a glance. A pooled
  // enemy gets both afresh (its clear puts the animated child upright again).
  go->SetLocalScale(eng::Vec3(boss ? 1.35f : 1.f));
  if (factor > 1.f && enemy->AniEnemy) enemy->AniEnemy->node()->SetLocalEulerAngles(eng::Vec3(15.f, 0.f, 0.f));
  enemyControls.push_back(enemy);
  enemy->StartBattle();
}

// Range is tested on the enemy's local x, while closeness is the world distance to Pos. Returns
// nullptr when no enemy stands between the two range limits, both included.
EnemyControl* RoadControl::GetClosetEnemy(const eng::Vec3& Pos) const {
  const CulMgr* cul = CulMgr::Instance();
  EnemyControl* best = nullptr;
  float bestD = 0.f;
  for (EnemyControl* e : enemyControls) {
    float x = e->node()->localPosition().x;
    if (x < cul->WeaponAttackRangeMin || x > cul->WeaponAttackRangeMax) continue;
    float d = eng::Distance(e->node()->position(), Pos);
    // A later candidate at the same distance is dropped: ties keep the earliest spawned.
    if (!best || d < bestD) {
      best = e;
      bestD = d;
    }
  }
  return best;
}

// ---------------------------------------------------------------- payout and panels

void RoadControl::ShowFlyMoney(const eng::Vec3& Pos, float OnceTime) {
  // The label only shows the payout: a run that never draws a frame pays without it.
  eng::Node* go = BattleLinks::Screenless() ? nullptr : ObjectPool::Instance()->GetGO("Fx", "money", FlyMoneyF, false);
  if (go) {
    go->SetPosition(Pos + eng::Vec3(0.f, 2.f, 0.f));
    if (eng::Node* cam = CameraMgr::Instance()->CameraTrans) go->SetRotation(cam->rotation());
  }
  const CulMgr* cul = CulMgr::Instance();
  double amount = cul->GetShotIncome(bh, m_RoadLV, m_ReSet, level, OnceTime);
  const double twice = cul->GetDoubleIncomeFactor();
  FlyMoney* label = go ? go->GetComponent<FlyMoney>() : nullptr;
  // The label keeps the single amount and adds x2; the money added below is the doubled one, so a
  // shot worth 500 shows the 500 with x2 and pays 1000.
  if (label) label->OnStart(AcNumMgr::ACNum(amount, false, 3) + (twice != 1.0 ? "x2" : ""));
  if (twice != 1.0) amount = twice * amount;
  CurrencyMgr* currency = CurrencyMgr::Instance();
  currency->SetTempMoney(currency->TempMoney() + amount);
  SoundMgr::Instance()->PlaySound("coin");
  // A listed label is released by its own timer or by FlyMoneyMgr::Clear. A node without a
  // FlyMoney has neither, so it goes back at once.
  if (label)
    FlyMoneyMgr::Instance()->FlyMoneySum.push_back(label);
  else if (go)
    ObjectPool::Instance()->Recycle(go, true);
}

void RoadControl::SetUIRotate() {
  eng::Node* cam = CameraMgr::Instance()->CameraTrans;
  if (!cam) return;
  const eng::Quat r = cam->rotation();
  auto same = [](const eng::Quat& a, const eng::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  auto face = [&](eng::Node* n, UiFacing& last) {
    if (!n) return;
    const eng::Quat parent = n->parent() ? n->parent()->rotation() : eng::Quat(1.f, 0.f, 0.f, 0.f);
    if (last.node == n && same(last.camera, r) && same(last.parent, parent) && same(last.local, n->localRotation()))
      return;
    n->SetRotation(r);
    // The local rotation is read back after SetRotation, so a later turn from elsewhere shows up
    // as a difference.
    last = {n, r, parent, n->localRotation()};
  };
  // Turning a panel to the camera only changes how it looks.
  if (!BattleLinks::Screenless()) {
    face(TransUI, uiFacing[0]);
    face(TransLockUI, uiFacing[1]);
  }
  FitPanel(TransUI, roadUI ? roadUI->Obj : nullptr, panelFit[0]);
  FitPanel(TransLockUI, roadLockUI ? roadLockUI->Obj : nullptr, panelFit[1]);
}

// How far out along its floor (floor units, away from the door) a panel may move to clear a fight.
constexpr float kPanelShifts[] = {0.f, 5.f, 10.f, 15.f, 20.f};

void RoadControl::FitPanel(eng::Node* holder, eng::Node* panel, PanelFit& fit) {
  // Only the panel a floor shows now (its holder is hidden while the floor's state has none).
  if (!holder || !panel || panel->parent() != holder || !holder->activeInHierarchy()) return;
  // Home and rest size are taken once, before the first shift; measured later, a shifted place
  // would pass for home and the shifts would add up.
  if (!fit.measured) {
    fit.measured = true;
    fit.home = holder->localPosition();
    fit.rest = panel->localScale();
  }
  // A panel that differs from its rest size, as in the middle of a scale animation, is left until
  // it has settled.
  if (panel->localScale() != fit.rest &&
      eng::Distance(panel->localScale(), fit.rest) > 1e-4f * std::abs(fit.rest.x))
    return;
  if (BattleLinks::Screenless()) {
    // Nothing is drawn: every panel has room at home, and nothing needs measuring to say so.
    if (holder->localPosition() != fit.home) holder->SetLocalPosition(fit.home);
    if (!panel->activeSelf()) panel->SetActive(true);
    return;
  }
  // Again when the camera has moved, the screen has shown or hidden a part, the panel draws
  // otherwise, or the fight has changed.
  eng::Camera* cam = eng::Camera::Main();
  const eng::Mat4 view = cam ? cam->node()->LocalToWorldMatrix() : eng::Mat4(0.f);
  // (What the screen shows changes between frames: it is asked once a frame.)
  const int64_t frame = eng::Time::frameCount();
  // This check spares asking for the two versions twice in a frame; a fight that changes later in
  // the same frame is seen in the next one.
  if (fit.fitted && view == fit.camera && frame == fit.frame) return;
  fit.frame = frame;
  const uint64_t screenVersion = BattleLinks::PanelRoomVersion(panel);
  const uint64_t fightVersion = RoadMgr::Instance()->FightVersion();
  if (fit.fitted && view == fit.camera && screenVersion == fit.room && fightVersion == fit.fight) return;
  fit.fitted = true;
  fit.camera = view;
  fit.room = screenVersion;
  fit.fight = fightVersion;
  bool room = false;
  // PanelHasRoom is asked with the panel standing at the tried place. A home x of 2 gives 2, -3,
  // -8, -13 and -18, and the first with room wins.
  for (float out : kPanelShifts) {
    const eng::Vec3 at = fit.home - eng::Vec3(out, 0.f, 0.f);
    if (holder->localPosition() != at) holder->SetLocalPosition(at);
    if ((room = BattleLinks::PanelHasRoom(panel))) break;
  }
  if (!room && holder->localPosition() != fit.home) holder->SetLocalPosition(fit.home);
  if (panel->activeSelf() != room) panel->SetActive(room);
}

namespace {
// The screen rectangle of a box in a frame given by its matrix; false when part of it is behind
// the camera.
bool ScreenOfBox(const eng::Mat4& m, eng::Vec3 mn, eng::Vec3 mx, eng::Rect& out) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return false;
  const eng::Vec2 size = eng::UiLayout::ScreenSize();
  eng::Vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, giving maximum x, minimum y and maximum z.
    eng::Vec3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    eng::Vec3 s = cam->WorldToScreenPoint(eng::Vec3(m * eng::Vec4(c, 1.f)), size);
    if (s.z <= 0.f) return false;
    lo = glm::min(lo, eng::Vec2(s.x, s.y));
    hi = glm::max(hi, eng::Vec2(s.x, s.y));
  }
  out = eng::Rect::MinMax(lo, hi);
  return true;
}
}  // namespace

// Appends up to two screen rectangles for an unlocked floor: the strip the enemies walk and the
// space the turrets sweep. Either is left out when its box cannot be projected whole.
void RoadControl::FightOnScreen(std::vector<eng::Rect>& out) {
  if (lockCdt != LockCdt::UnLock) return;
  eng::Node* floor = node();
  eng::Rect r;
  if (EnemyStartPos && EnemyEndPos) {
    const eng::Vec3 a = floor->InverseTransformPoint(EnemyStartPos->position());
    const eng::Vec3 b = floor->InverseTransformPoint(EnemyEndPos->position());
    const float band = StartPosOffset * (EnemyStartPos->parent() ? EnemyStartPos->parent()->lossyScale().x : 1.f);
    if (ScreenOfBox(floor->LocalToWorldMatrix(), eng::Vec3(std::min(a.x, b.x), 0.f, -band),
                    eng::Vec3(std::max(a.x, b.x), kEnemyTall, band), r))
      out.push_back(r);
  }
  if (!WeaponF) return;
  // Measured once, in the turret holder's frame. The radius is taken about its vertical axis, so a
  // corner at x 3, z 4 gives 5, and the square box holds it at whatever angle the turrets turn
  // about that axis.
  if (!reachMeasured_) {
    reachMeasured_ = true;
    const eng::Mat4 toHolder = glm::inverse(WeaponF->LocalToWorldMatrix());
    bool any = false;
    WeaponF->Visit([&](eng::Node& n) {
      auto* box = n.GetComponent<eng::MeshBox>();
      if (!box) return;
      const eng::Mat4 m = toHolder * n.LocalToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        eng::Vec3 c =
            box->center + box->size * eng::Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        eng::Vec3 p(m * eng::Vec4(c, 1.f));
        reachRadius_ = std::max(reachRadius_, std::sqrt(p.x * p.x + p.z * p.z));
        reachLow_ = any ? std::min(reachLow_, p.y) : p.y;
        reachHigh_ = any ? std::max(reachHigh_, p.y) : p.y;
        any = true;
      }
    });
  }
  // The radius stays 0 when no MeshBox was found under the holder.
  if (reachRadius_ > 0.f &&
      ScreenOfBox(WeaponF->LocalToWorldMatrix(), eng::Vec3(-reachRadius_, reachLow_, -reachRadius_),
                  eng::Vec3(reachRadius_, reachHigh_, reachRadius_), r))
    out.push_back(r);
}

void RoadControl::Clear() {
  IsBattle = false;
  nowTime = 0.f;
  maxTime = 5.f;
  speed = 1.f;
  // EnemyControl::Clear does not leave this list, so the list is emptied first and the enemies are
  // cleared from a local one.
  std::vector<EnemyControl*> enemies = std::move(enemyControls);
  enemyControls.clear();
  for (EnemyControl* e : enemies) e->Clear();
  if (roadUI) roadUI->Clear();
  if (roadLockUI) roadLockUI->Clear();
  DoorModel.clear();
  doorControls.clear();
  if (weaponControl) weaponControl->Clear();
}
