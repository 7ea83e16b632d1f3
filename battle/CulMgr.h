#pragma once
// The game's numbers: floor prices, income, enemy health and numbers, spawn intervals, threat
// floors, projectile damage, range and speed, and the income of every owned floor together.
// Every tuning value is a field of this component, read from the scene (LoadFields) or, when the
// component is made without scene values, from the resource "config/balance".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Box.h"
#include "base/Singleton.h"
#include "battle/BattleLinks.h"

namespace eng {
class Fields;
}

// Projectile attributes of one turret model.
class BulletAttr {
 public:
  std::string name;
  int BulletDamage = 0;
  float BulletAccuracy = 0.f;
  int BulletSputteringDamage = 0;
  float BulletSputteringDamageGradient = 0.f;
  float BulletSputteringRange = 0.f;
  float BulletSputteringRangeGradient = 0.f;
  float BulletSputteringRangeLimit = 0.f;
  float AttackSpeedMax = 0.f;
  float AttackSpeedMin = 1.f;
  float BulletSpeed = 1.f;
  float LookTime = 0.f;
  float ScatteringRange = 0.f;

  // One direct-damage roll.
  int GetDamage() const;
  // One splash-damage roll at a weapon level.
  int GetSputteringDamage(int weaponlv) const;
  float GetSputteringRange(int weaponlv) const;

  void LoadFields(const eng::Fields& f);
};

class CulMgr : public SingletonComponent<CulMgr> {
 public:
  static constexpr int kModels = 5;

  std::string worldData;
  float levelGradient = 1.f;
  float worldGradient = 1.f;
  float upGradient = 1.f;
  int WallTimes = 0;
  double InitLockMoney = 1.0;
  double InitLevelUpMoney = 1.0;
  double InitLvUpTime = 1.0;
  bool IsSetWeaponDamage = false;
  std::string enemyData;
  int ThreatMax = 0;
  int EnemyHealth = 1;
  float EnemyHealthGraient = 0.f;
  int EnemyHealthRate = 1;
  int RoadSpeed = 1;
  float InitCreateTime = 5.f;
  float CreateTimeMin = 1.f;
  float CreateTimeGradient = 0.f;
  std::vector<int> LvTimeGradient = std::vector<int>(5, 0);
  float EnemySpeed = 1.f;
  float EnemySpeedOffset = 0.f;
  float EnemyMaxTime = 10.f;
  float EnemywallOffset = 0.95f;
  float DoubleHealthPro = 0.f;
  float DoubleSpeedPro = 1.f;
  std::string weaponData;
  int WeaponSpeed = 1;
  float WeaponAttackRangeMax = 0.f;
  float WeaponAttackRangeMin = 0.f;
  float ExtraWeaponDamage = 0.f;
  float ExtraWeaponSpeed = 0.f;
  float ExtraWeaponSputteringDamage = 0.f;
  float ExtraWeaponSputteringRange = 0.f;
  float ExtraWeaponAttackIncome = 0.f;
  std::vector<BulletAttr> bulletAttrs = std::vector<BulletAttr>(kModels);
  std::vector<float> listSpeed;
  int level = 0;

  // ---- world lifecycle
  void Init();
  void Clear();
  void InitMsg();
  void ClearMsg();
  // ResearchRefresh: [0] the ProfitType of the upgrade just bought.
  void GetUpgradeMsg(const Objs& objs);
  void SetData();
  void SetAllWeaponAttackSpeed();
  void InitWeaponAttackDamage();

  // ---- prices and income
  double GetRoadUnLockMoney(int bh) const;
  double GetRoadLvMoney(int bh, int lv, int Reset) const;
  double GetSecondsProfit(int bh, int lv, int Reset, int world) const;
  // The level-and-speed part of GetSecondsProfit: 10^bh x (7 x (level - 1) + 10) x the level's speed
  // entry (levels above 25 earn like 25).
  double GetLevelSpeedProfit(int bh, int lv) const;
  // The money one landed shot pays before double income: GetSecondsProfit x the turret's interval
  // x (1 + CEO profit bonus) x GetAttackIncomeFactor.
  double GetShotIncome(int bh, int lv, int Reset, int world, float OnceTime) const;
  // 2 while double income runs, else 1 (each payout); 2 while the speed boost runs, else 1 (pace).
  double GetDoubleIncomeFactor() const;
  float GetSpeedBoostFactor() const;

  // What a floor earns per second of firing and every factor of it, from the formulas the game
  // pays with: a landed shot pays GetShotIncome, the turret's clock runs at GetWeaponAttackRate
  // times the speed boost, double income doubles each payout.
  struct IncomeFactors {
    double levelAndSpeed = 0.0;  // GetLevelSpeedProfit
    double world = 1.0;          // the world's power factor
    double reset = 1.0;          // 2^resets
    double secondsProfit = 0.0;  // the three together: GetSecondsProfit
    double ceo = 1.0;            // 1 + CEO profit bonus
    double upgrades = 1.0;       // 1 + attack-income upgrades
    double achievements = 1.0;   // achievements add no income
    double fireRate = 1.0;       // GetWeaponAttackRate (attack-speed upgrades)
    double doubleIncome = 1.0;   // GetDoubleIncomeFactor
    double speedBoost = 1.0;     // GetSpeedBoostFactor
    double perSecond = 0.0;      // all of them together
  };
  IncomeFactors GetIncomeFactors(int bh, int lv, int Reset, int world) const;
  double GetAllIncome(int Time) const;
  // Damage turned into money; no battle rule pays it (income per hit comes from GetSecondsProfit).
  double AttackEnemy2Money(int damage, int bh) const;

  // ---- enemies
  int GetEnemyMax(int RoadLV) const;
  int GetEnemyHealth(int lv, bool IsBoss, float ThreatLevel) const;
  float GetCreateTime(int RoadLv, int ThreatLevel) const;
  // Minimum threat of a floor; the argument is the floor's level.
  int GetThreatLevel(int bh) const;

  // ---- turrets and projectiles (bh: turret model index 0 to 4)
  int RoadLv2WeaponLx(int RoadLv) const;
  int RoadLv2WeaponLv(int RoadLv) const;
  int GetBulletDamage(int bh) const;
  int GetBulletSputteringDamage(int bh, int weaponlv) const;
  float GetBulletSputteringRange(int bh, int weaponlv) const;
  float GetWeaponSpeed(int bh, int lv) const;
  // Rate of every turret's firing clock: (1 + attack-speed upgrade total) x WeaponSpeed. The
  // interval between shots is the model's interval divided by it (halved again under the speed
  // boost); a shot still pays the model's full interval of income, so a faster turret earns more.
  float GetWeaponAttackRate() const;
  // Factor of every landed shot's payout: 1 + the attack-income upgrade total.
  double GetAttackIncomeFactor() const;
  float GetBulletSpeed(int bh) const;

  // ---- world factors (single precision)
  float LinearWorldFactor(int g) const;
  float PowerWorldFactor(int g) const;

  // ---- configuration
  // Scene values. A "config" entry names a JSON resource read first; the other entries override it.
  void LoadFields(const eng::Fields& f) override;
  // Reads every tuning value from a JSON resource ("config/balance"). A missing or broken file
  // logs an error and leaves the values as they were.
  bool LoadConfig(std::string_view resourcePath);
  bool LoadConfigText(std::string_view jsonText, std::string_view sourceName);
  bool configured() const { return configured_; }

  static constexpr const char* kDefaultConfig = "config/balance";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ApplyFields(const eng::Fields& f);
  const BulletAttr* Attr(int bh) const;
  bool configured_ = false;
  // GetAllIncome's last sum with what it was summed from: every counted floor (world, floor,
  // level, resets) in order, the world gradient and the income speeds. The floor panels ask for
  // it on every change of the balance; it is summed again only when one of these changed.
  struct IncomeMemo {
    struct Floor {
      int world, bh, lv, reset;
      bool operator==(const Floor&) const = default;
    };
    bool valid = false;
    float gradient = 0.f;
    std::vector<float> speeds;
    std::vector<Floor> floors;
    double sum = 0.0;
  };
  mutable IncomeMemo incomeMemo_;
};
