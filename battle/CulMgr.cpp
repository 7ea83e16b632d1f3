/*
 * Holds the balance numbers and turns them into prices, incomes, enemy stats and projectile
 * damage. The numbers come from a JSON config, from scene fields, or from the default config when
 * neither has arrived by Awake. Init then reads the current world and the upgrade bonuses,
 * subscribes to research refreshes and pushes speeds and damage into the floors and the projectile
 * table. Most formulas read the fields afresh on each call, so a refreshed bonus takes effect at
 * once, while turret speed is a pushed copy. Clear ends the subscription that Init made.
 */
#include "battle/CulMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/CurrentWorld.h"
#include "base/Send.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "battle/ShotControl.h"
#include "battle/WeaponControl.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Fields.h"
#include "engine/log/Log.h"
#include "engine/time/Random.h"
#include "progression/AutoRewardMgr.h"
#include "progression/CEOMgr.h"
#include "progression/UpgradeMgr.h"
#include "refdata/RefEnums.h"
#include "refdata/RefProduct.h"

namespace {

// Truncation toward zero to a 32-bit integer. Values outside the range saturate (and NaN reads 0)
// instead of being undefined.
int32_t Trunc(double v) {
  // NaN fails both comparisons below and would reach the cast, so it is tested first.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// A power of ten as the single-precision result of a general power function (10^11 reads
// 99,999,997,952), widened.
// Exponents arrive as bh + 1 and the like: computed in 64 bits, so a hostile index cannot overflow.
double Pow10Single(int64_t n) { return static_cast<double>(std::pow(10.f, static_cast<float>(n))); }

// Pow2(3) is 8. The clamp does not alter a result: long before an exponent of 2000 a double has
// become infinity, or 0 on the negative side.
double Pow2(int n) { return std::ldexp(1.0, std::clamp(n, -2000, 2000)); }

}  // namespace

// ---------------------------------------------------------------- BulletAttr

int BulletAttr::GetDamage() const {
  // Each call makes a new roll, so two hits of one shot can differ. With BulletDamage 200 and
  // BulletAccuracy 0.5, a roll of 0.25 gives 250.
  float r = eng::Random::Range(-BulletAccuracy, BulletAccuracy);
  float v = static_cast<float>(BulletDamage) * (1.f + r);
  return Trunc(v);
}

int BulletAttr::GetSputteringDamage(int weaponlv) const {
  float r = eng::Random::Range(-BulletAccuracy, BulletAccuracy);
  // The weapon step raises the base before the roll: damage 100, gradient 12.5 and step 2 give
  // 125, and a roll of 0.25 makes that 156.25, cut to 156.
  float base =
      static_cast<float>(BulletSputteringDamage) + BulletSputteringDamageGradient * static_cast<float>(weaponlv);
  float v = base * (1.f + r);
  return Trunc(v);
}

float BulletAttr::GetSputteringRange(int weaponlv) const {
  return BulletSputteringRange + BulletSputteringRangeGradient * static_cast<float>(weaponlv);
}

void BulletAttr::LoadFields(const eng::Fields& f) {
  static const eng::FieldTable<BulletAttr> kFields = {
      {"name", &BulletAttr::name},
      {"BulletDamage", &BulletAttr::BulletDamage},
      {"BulletAccuracy", &BulletAttr::BulletAccuracy},
      {"BulletSputteringDamage", &BulletAttr::BulletSputteringDamage},
      {"BulletSputteringDamageGradient", &BulletAttr::BulletSputteringDamageGradient},
      {"BulletSputteringRange", &BulletAttr::BulletSputteringRange},
      {"BulletSputteringRangeGradient", &BulletAttr::BulletSputteringRangeGradient},
      {"BulletSputteringRangeLimit", &BulletAttr::BulletSputteringRangeLimit},
      {"AttackSpeedMax", &BulletAttr::AttackSpeedMax},
      {"AttackSpeedMin", &BulletAttr::AttackSpeedMin},
      {"BulletSpeed", &BulletAttr::BulletSpeed},
      {"LookTime", &BulletAttr::LookTime},
      {"ScatteringRange", &BulletAttr::ScatteringRange},
  };
  kFields.Read(f, *this);
}

// ---------------------------------------------------------------- lifecycle

void CulMgr::Awake() {
  DuplicateCheck();
  // A duplicate stops here, so only the registered instance loads the default tuning.
  if (Instance() != this) return;
  // Made without scene values (headless start, tools): the shipped tuning.
  if (!configured_) LoadConfig(kDefaultConfig);
}

void CulMgr::OnDestroy() { AutoRewardMgr::Instance()->SetEndData(); }

void CulMgr::Init() {
  level = CurrentWorld::GameLv();
  InitMsg();
  // The weapon damage upgrade goes to the landing damage. ExtraWeaponDamage, which GetBulletDamage
  // reads, is not set from upgrades here.
  ExtraWeaponSputteringDamage = UpgradeMgr::Instance()->GetProfit(ProfitType::WeaponDamage);
  ExtraWeaponSpeed = UpgradeMgr::Instance()->GetProfit(ProfitType::WeaponAttackSpeed);
  ExtraWeaponSputteringRange = UpgradeMgr::Instance()->GetProfit(ProfitType::WeaponSputteringRange);
  ExtraWeaponAttackIncome = UpgradeMgr::Instance()->GetProfit(ProfitType::AttackIncome);
  // Comes last because it uses both level and ExtraWeaponSpeed.
  SetData();
}

void CulMgr::Clear() { ClearMsg(); }

void CulMgr::InitMsg() {
  Send::RegisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &CulMgr::GetUpgradeMsg));
}

void CulMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::ResearchRefresh, BroadcastCallBack(this, &CulMgr::GetUpgradeMsg));
}

void CulMgr::GetUpgradeMsg(const Objs& objs) {
  if (objs.empty()) return;
  // The message carries only the kind of upgrade. The new total is asked from UpgradeMgr, so a
  // repeated message does not add the bonus twice.
  ProfitType kind = objs[0].As<ProfitType>();
  float t = UpgradeMgr::Instance()->GetProfit(kind);
  switch (kind) {
    case ProfitType::WeaponDamage: ExtraWeaponSputteringDamage = t; break;
    case ProfitType::WeaponAttackSpeed:
      ExtraWeaponSpeed = t;
      // Turrets hold their own copy of the rate and need it pushed. The other bonuses are read at
      // the moment of use.
      SetAllWeaponAttackSpeed();
      break;
    case ProfitType::WeaponSputteringRange: ExtraWeaponSputteringRange = t; break;
    case ProfitType::AttackIncome: ExtraWeaponAttackIncome = t; break;
    default: break;
  }
}

void CulMgr::SetData() {
  SetAllWeaponAttackSpeed();
  InitWeaponAttackDamage();
  // Table order matters: GetLevelSpeedProfit finds a row by level minus one.
  for (const RefProduct* row : RefProduct::cacheMap.Values()) listSpeed.push_back(row->Speed);
}

void CulMgr::SetAllWeaponAttackSpeed() {
  RoadMgr* roads = RoadMgr::Instance();
  // Worlds count from 1 and the list from 0. A level without an entry leaves the floors as they
  // are.
  if (level < 1 || static_cast<size_t>(level) > roads->roadMsgSums.size()) return;
  for (RoadControl* road : roads->roadMsgSums[level - 1].roadControls) {
    if (!road) continue;
    road->speed = static_cast<float>(RoadSpeed);
    ShotControl* shot = road->weaponControl ? road->weaponControl->GetNowShot() : nullptr;
    // The base rate: the turret's own tick doubles it under the speed boost.
    if (shot) shot->Initspeed = GetWeaponAttackRate();
  }
}

// Replaces the configured BulletDamage when IsSetWeaponDamage is on. With upGradient 2, model 1
// has factor 20, so InitLevelUpMoney 30 and InitLvUpTime 10 give 60.
void CulMgr::InitWeaponAttackDamage() {
  if (!IsSetWeaponDamage) return;
  for (int m = 0; m < kModels && m < static_cast<int>(bulletAttrs.size()); ++m) {
    float factor = upGradient * static_cast<float>(5 * m + 5);
    bulletAttrs[m].BulletDamage = Trunc(InitLevelUpMoney * static_cast<double>(factor) / InitLvUpTime);
  }
}

// ---------------------------------------------------------------- world factors

float CulMgr::LinearWorldFactor(int g) const {
  // World 1 is set apart because the formula would give 0 and make its prices free. With
  // worldGradient 10, worlds 1, 2 and 3 give 1, 10 and 20.
  if (g == 1) return 1.f;
  return worldGradient * static_cast<float>(g - 1);
}

// Income grows by this power while prices grow by the linear factor: with worldGradient 10, worlds
// 1, 2 and 3 give 1, 10 and 100.
float CulMgr::PowerWorldFactor(int g) const {
  if (g == 1) return 1.f;
  return std::pow(worldGradient, static_cast<float>(g - 1));
}

// ---------------------------------------------------------------- prices and income

double CulMgr::GetRoadUnLockMoney(int bh) const {
  int g = CurrentWorld::GameLv();
  double a = LinearWorldFactor(g);
  // The formula below does not cover the first floor: it is free in world 1 and costs a flat 6200
  // times the world factor later.
  if (bh <= 0) return g == 1 ? 0.0 : a * 6200.0;
  CEOSkillType k = bh <= 4 ? CEOSkillType::UpgradePrice1 : CEOSkillType::UpgradePrice2;
  double c = CEOMgr::Instance()->GetTypeAddition(k);
  // The CEO addition is added, so only a negative one lowers the price. Floor 1 with InitLockMoney
  // 2, world factor 1 and c at -0.25 costs 2 x 1000 x 4 x 0.75 = 6000.
  return InitLockMoney * Pow10Single(int64_t{bh} + 2) * (3.0 * bh + 1.0) * a * (1.0 + c);
}

// The price rises in a straight line with the level and doubles with each reset. Floor 0 at level
// 3 after one reset, with InitLevelUpMoney 5 in world 1, costs 5 x 10 x 6 x 2 = 600.
double CulMgr::GetRoadLvMoney(int bh, int lv, int Reset) const {
  int g = CurrentWorld::GameLv();
  double base = InitLevelUpMoney * (bh + 1.0) * Pow10Single(int64_t{bh} + 1);
  return base * static_cast<double>(LinearWorldFactor(g)) * (2.0 * lv) * Pow2(Reset);
}

// Takes the world as an argument, unlike the price formulas, so GetAllIncome can ask about floors
// of other worlds.
double CulMgr::GetSecondsProfit(int bh, int lv, int Reset, int world) const {
  return GetLevelSpeedProfit(bh, lv) * static_cast<double>(PowerWorldFactor(world)) * Pow2(Reset);
}

double CulMgr::GetLevelSpeedProfit(int bh, int lv) const {
  // Levels above 25 earn what level 25 does. Level 0 gives index -1, which the bounds test below
  // catches.
  int i = (lv < 25 ? lv : 25) - 1;
  // The first world start asks for income (missions, tips) before Init has filled the list: the
  // product table answers then.
  std::vector<float> fromTable;
  const std::vector<float>* speeds = &listSpeed;
  if (listSpeed.empty()) {
    for (const RefProduct* row : RefProduct::cacheMap.Values()) fromTable.push_back(row->Speed);
    speeds = &fromTable;
  }
  if (i < 0 || static_cast<size_t>(i) >= speeds->size()) {
    // Callers never ask for a locked floor; an index the product table lacks earns nothing.
    eng::Log::Error("CulMgr.GetSecondsProfit: no income speed for level " + std::to_string(lv) + " (" +
                    std::to_string(speeds->size()) + " product rows)");
    return 0.0;
  }
  // For floor 2 at level 3, i is 2 and q is 100 x 24 = 2400, which the third speed row then
  // multiplies.
  float q = std::pow(10.f, static_cast<float>(bh)) * static_cast<float>(7 * i + 10);
  return static_cast<double>(q) * static_cast<double>((*speeds)[i]);
}

// Double income and the speed boost are left out here. GetIncomeFactors multiplies them in for its
// perSecond figure.
double CulMgr::GetShotIncome(int bh, int lv, int Reset, int world, float OnceTime) const {
  // Evaluated in the order the payout always was: profit x interval x CEO x upgrades.
  return GetSecondsProfit(bh, lv, Reset, world) * static_cast<double>(OnceTime) *
         (1.0 + static_cast<double>(CEOMgr::Instance()->GetTypeAddition(CEOSkillType::Profits))) *
         GetAttackIncomeFactor();
}

double CulMgr::GetDoubleIncomeFactor() const { return AutoRewardMgr::Instance()->DoubleIncome() ? 2.0 : 1.0; }
float CulMgr::GetSpeedBoostFactor() const { return AutoRewardMgr::Instance()->BoostOpen() ? 2.f : 1.f; }

CulMgr::IncomeFactors CulMgr::GetIncomeFactors(int bh, int lv, int Reset, int world) const {
  IncomeFactors f;
  f.levelAndSpeed = GetLevelSpeedProfit(bh, lv);
  f.world = static_cast<double>(PowerWorldFactor(world));
  f.reset = Pow2(Reset);
  // Already the product of the three factors above, so a breakdown must not multiply it with them
  // again.
  f.secondsProfit = GetSecondsProfit(bh, lv, Reset, world);
  f.ceo = 1.0 + static_cast<double>(CEOMgr::Instance()->GetTypeAddition(CEOSkillType::Profits));
  f.upgrades = GetAttackIncomeFactor();
  f.fireRate = static_cast<double>(GetWeaponAttackRate());
  f.doubleIncome = GetDoubleIncomeFactor();
  f.speedBoost = static_cast<double>(GetSpeedBoostFactor());
  // One second of firing: the payout of a one-second interval, at the turret's pace.
  f.perSecond = GetShotIncome(bh, lv, Reset, world, 1.f) * f.doubleIncome * f.fireRate * f.speedBoost;
  return f;
}

// Sums the open floors of all worlds, not just the current one. CEO, upgrade and double income
// factors are not part of the result.
double CulMgr::GetAllIncome(int Time) const {
  const RoadMgr* roads = RoadMgr::Instance();
  // The memo is checked against the gradient, the speed list and each floor's world, index, level
  // and reset count. Anything new that GetSecondsProfit comes to depend on must be compared here
  // too, or an old sum would be returned.
  IncomeMemo& memo = incomeMemo_;
  // Unchanged inputs give the kept sum: the same floors in the same order, summed the same way.
  bool same = memo.valid && memo.gradient == worldGradient && memo.speeds == listSpeed;
  size_t counted = 0;
  // Both passes share this walk, so the comparison and the sum see the same floors in the same
  // order.
  auto eachCounted = [roads](auto&& visit) {
    for (size_t w = 0; w < roads->roadMsgSums.size(); ++w) {
      int g = static_cast<int>(w) + 1;
      const auto& controls = roads->roadMsgSums[w].roadControls;
      for (int bh = 0; bh < 10 && bh < static_cast<int>(controls.size()); ++bh) {
        const RoadControl* road = controls[bh];
        if (!road) continue;
        if (road->lockCdt == LockCdt::UnLock || road->lockCdt == LockCdt::UnShowUnLock)
          visit(IncomeMemo::Floor{g, bh, road->RoadLV(), road->ReSet()});
      }
    }
  };
  if (same) {
    eachCounted([&](const IncomeMemo::Floor& f) {
      // The index is tested before the read, because more floors may be open now than when the
      // memo was made.
      same = same && counted < memo.floors.size() && memo.floors[counted] == f;
      ++counted;
    });
    // The count test catches the opposite case: four matching floors against five remembered ones
    // is no match. The kept sum is for one second, so calls with different durations share it.
    if (same && counted == memo.floors.size()) return memo.sum * static_cast<double>(Time);
  }
  double sum = 0.0;
  // Kept only when every level has its speed row (a missing one is reported each time asked).
  bool keep = !listSpeed.empty();
  memo.floors.clear();
  eachCounted([&](const IncomeMemo::Floor& f) {
    sum += GetSecondsProfit(f.bh, f.lv, f.reset, f.world);
    // Repeats the cap and index of GetLevelSpeedProfit, so the two must change together.
    keep = keep && f.lv >= 1 && static_cast<size_t>(std::min(f.lv, 25) - 1) < listSpeed.size();
    memo.floors.push_back(f);
  });
  memo.valid = keep;
  memo.gradient = worldGradient;
  memo.speeds = listSpeed;
  memo.sum = sum;
  return sum * static_cast<double>(Time);
}

// Pays by the world Init last read, not by asking CurrentWorld again. With levelGradient 3, 50
// damage on floor 2 in world 1 without a bonus gives 50 x 9 = 450.
double CulMgr::AttackEnemy2Money(int damage, int bh) const {
  double L = bh == 0 ? 1.0 : static_cast<double>(std::pow(levelGradient, static_cast<float>(bh)));
  // The achievement bonus joins here with the achievements; none counts as 1.
  double B = 1.0;
  return static_cast<double>(damage) * L * static_cast<double>(PowerWorldFactor(level)) * B *
         (1.0 + static_cast<double>(ExtraWeaponAttackIncome));
}

// ---------------------------------------------------------------- enemies

int CulMgr::GetEnemyMax(int RoadLV) const { return RoadLV / 2 + 2; }

int CulMgr::GetEnemyHealth(int /*lv*/, bool IsBoss, float ThreatLevel) const {
  float G = EnemyHealthGraient;
  // The gradient counts twice, once with the threat and once on the base. With G 0.5, EnemyHealth
  // 10, rate 2 and threat 4 this is 3 x 21 = 63.
  float h = (1.f + G * ThreatLevel) * ((G + static_cast<float>(EnemyHealth)) * static_cast<float>(EnemyHealthRate));
  int health = Trunc(h);
  // Doubled after the cut, so 63.5 becomes 63 and then 126. Doubling as a double lets Trunc
  // saturate where an int would overflow.
  if (IsBoss) health = Trunc(static_cast<double>(health) * 2.0);
  return health;
}

float CulMgr::GetCreateTime(int /*RoadLv*/, int ThreatLevel) const {
  // With InitCreateTime 5 and gradient 0.5, threat 4 gives 3. Threat 9 gives 0.5, which a
  // CreateTimeMin of 1 lifts back to 1.
  float t = InitCreateTime - CreateTimeGradient * static_cast<float>(ThreatLevel);
  return t > CreateTimeMin ? t : CreateTimeMin;
}

int CulMgr::GetThreatLevel(int bh) const {
  // Here bh is a level, not a floor index. Levels 1 to 5 use entry 0, level 6 uses entry 1, and
  // levels from 21 up use entry 4. Division cuts toward zero, so level 0 also lands on entry 0.
  int j = bh <= 24 ? (static_cast<int64_t>(bh) - 1) / 5 : 4;
  if (j < 0 || static_cast<size_t>(j) >= LvTimeGradient.size()) {
    eng::Log::Error("CulMgr.GetThreatLevel: no threat entry for level " + std::to_string(bh));
    return 0;
  }
  return LvTimeGradient[j];
}

// ---------------------------------------------------------------- turrets and projectiles

int CulMgr::RoadLv2WeaponLx(int RoadLv) const { return RoadLv <= 24 ? static_cast<int>((static_cast<int64_t>(RoadLv) - 1) / 5) : 4; }

// Pairs with RoadLv2WeaponLx: level 7 is model 1 at step 1, and levels from 25 up stay at model 4,
// step 4. Levels must start at 1, since 0 would give -1.
int CulMgr::RoadLv2WeaponLv(int RoadLv) const { return RoadLv <= 24 ? static_cast<int>((static_cast<int64_t>(RoadLv) - 1) % 5) : 4; }

// The pointer leads into bulletAttrs and goes stale when ApplyFields refills that table, so use it
// at once and do not keep it. Callers must handle null.
const BulletAttr* CulMgr::Attr(int bh) const {
  if (bh < 0 || static_cast<size_t>(bh) >= bulletAttrs.size()) {
    eng::Log::Error("CulMgr: no projectile attributes for turret model " + std::to_string(bh));
    return nullptr;
  }
  return &bulletAttrs[bh];
}

int CulMgr::GetBulletDamage(int bh) const {
  const BulletAttr* a = Attr(bh);
  if (!a) return 0;
  // The roll is already a whole number, and the bonus result is cut again: 33 with a bonus of 0.5
  // gives 49.5, so 49.
  return Trunc((1.0 + static_cast<double>(ExtraWeaponDamage)) * static_cast<double>(a->GetDamage()));
}

int CulMgr::GetBulletSputteringDamage(int bh, int weaponlv) const {
  const BulletAttr* a = Attr(bh);
  if (!a) return 0;
  return Trunc((1.0 + static_cast<double>(ExtraWeaponSputteringDamage)) *
               static_cast<double>(a->GetSputteringDamage(weaponlv)));
}

float CulMgr::GetBulletSputteringRange(int bh, int weaponlv) const {
  const BulletAttr* a = Attr(bh);
  if (!a) return 0.f;
  // The range is cut to a whole number as well, so a small bonus may change nothing: 3 with a
  // bonus of 0.1 stays 3, while 2.5 with 0.5 gives 3.75 and also becomes 3.
  return static_cast<float>(Trunc(static_cast<double>(a->GetSputteringRange(weaponlv)) *
                                  (1.0 + static_cast<double>(ExtraWeaponSputteringRange))));
}

float CulMgr::GetWeaponSpeed(int bh, int /*lv*/) const {
  const BulletAttr* a = Attr(bh);
  return a ? a->AttackSpeedMin : 1.f;
}

// Both the turrets and the income breakdown use this rate, which keeps the two in step. A bonus of
// 0.5 on WeaponSpeed 2 gives 3.
float CulMgr::GetWeaponAttackRate() const { return (1.f + ExtraWeaponSpeed) * static_cast<float>(WeaponSpeed); }

double CulMgr::GetAttackIncomeFactor() const { return 1.0 + static_cast<double>(ExtraWeaponAttackIncome); }

float CulMgr::GetBulletSpeed(int bh) const {
  const BulletAttr* a = Attr(bh);
  return a ? a->BulletSpeed : 1.f;
}

// ---------------------------------------------------------------- configuration

void CulMgr::LoadFields(const eng::Fields& f) {
  // The config goes first, so single values given beside it in the scene override it.
  if (f.Has("config")) LoadConfig(f.GetString("config", kDefaultConfig));
  ApplyFields(f);
  // Set even without a config key, so Awake does not load the default tuning over the scene's
  // values.
  configured_ = true;
}

bool CulMgr::LoadConfig(std::string_view resourcePath) {
  auto text = eng::Resources::LoadText(resourcePath);
  if (!text) {
    eng::Log::Error("CulMgr: balance config missing: " + std::string(resourcePath));
    return false;
  }
  return LoadConfigText(text->text, resourcePath);
}

bool CulMgr::LoadConfigText(std::string_view jsonText, std::string_view sourceName) {
  std::string error;
  // The text is parsed in full before a value is applied, so unreadable input leaves the current
  // tuning as it was.
  auto fields = eng::ParseJsonFields(jsonText, &error);
  if (!fields) {
    eng::Log::Error("CulMgr: balance config " + std::string(sourceName) + " unreadable: " + error);
    return false;
  }
  ApplyFields(*fields);
  configured_ = true;
  return true;
}

void CulMgr::ApplyFields(const eng::Fields& f) {
  static const eng::FieldTable<CulMgr> kFields = {
      {"worldData", &CulMgr::worldData},
      {"levelGradient", &CulMgr::levelGradient},
      {"worldGradient", &CulMgr::worldGradient},
      {"upGradient", &CulMgr::upGradient},
      {"WallTimes", &CulMgr::WallTimes},
      {"InitLockMoney", &CulMgr::InitLockMoney},
      {"InitLevelUpMoney", &CulMgr::InitLevelUpMoney},
      {"InitLvUpTime", &CulMgr::InitLvUpTime},
      {"IsSetWeaponDamage", &CulMgr::IsSetWeaponDamage},
      {"enemyData", &CulMgr::enemyData},
      {"ThreatMax", &CulMgr::ThreatMax},
      {"EnemyHealth", &CulMgr::EnemyHealth},
      {"EnemyHealthGraient", &CulMgr::EnemyHealthGraient},
      {"EnemyHealthRate", &CulMgr::EnemyHealthRate},
      {"RoadSpeed", &CulMgr::RoadSpeed},
      {"InitCreateTime", &CulMgr::InitCreateTime},
      {"CreateTimeMin", &CulMgr::CreateTimeMin},
      {"CreateTimeGradient", &CulMgr::CreateTimeGradient},
      {"EnemySpeed", &CulMgr::EnemySpeed},
      {"EnemySpeedOffset", &CulMgr::EnemySpeedOffset},
      {"EnemyMaxTime", &CulMgr::EnemyMaxTime},
      {"EnemywallOffset", &CulMgr::EnemywallOffset},
      {"DoubleHealthPro", &CulMgr::DoubleHealthPro},
      {"DoubleSpeedPro", &CulMgr::DoubleSpeedPro},
      {"weaponData", &CulMgr::weaponData},
      {"WeaponSpeed", &CulMgr::WeaponSpeed},
      {"WeaponAttackRangeMax", &CulMgr::WeaponAttackRangeMax},
      {"WeaponAttackRangeMin", &CulMgr::WeaponAttackRangeMin},
      {"ExtraWeaponDamage", &CulMgr::ExtraWeaponDamage},
      {"ExtraWeaponSpeed", &CulMgr::ExtraWeaponSpeed},
      {"ExtraWeaponSputteringDamage", &CulMgr::ExtraWeaponSputteringDamage},
      {"ExtraWeaponSputteringRange", &CulMgr::ExtraWeaponSputteringRange},
      {"ExtraWeaponAttackIncome", &CulMgr::ExtraWeaponAttackIncome},
  };
  kFields.Read(f, *this);
  if (f.Has("LvTimeGradient")) {
    // A given list replaces the old one whole. A short one is reported but kept, and
    // GetThreatLevel then answers 0 for the levels it lacks.
    LvTimeGradient.clear();
    for (double v : f.GetNumbers("LvTimeGradient")) LvTimeGradient.push_back(Trunc(v));
    if (LvTimeGradient.size() < 5)
      eng::Log::Error("CulMgr: LvTimeGradient needs 5 entries, found " + std::to_string(LvTimeGradient.size()));
  }
  if (f.Has("bulletAttrs")) {
    auto list = f.GetObjects("bulletAttrs");
    // Entries start from defaults, so a key left out does not inherit the value of an earlier
    // config.
    bulletAttrs.assign(list.size(), BulletAttr{});
    for (size_t i = 0; i < list.size(); ++i) bulletAttrs[i].LoadFields(*list[i]);
    // A wrong count is only reported. Attr and InitWeaponAttackDamage check the real size, so a
    // short list does not lead them past its end.
    if (bulletAttrs.size() != kModels)
      eng::Log::Error("CulMgr: bulletAttrs needs 5 entries, found " + std::to_string(bulletAttrs.size()));
  }
}
