// The shipped tables against the rules of the code that reads them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefCEOSkill.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMission.h"
#include "refdata/RefParse.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSpin.h"
#include "refdata/RefTipGift.h"
#include "refdata/RefTipGuide.h"
#include "refdata/RefTipNews.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "support/Fixture.h"

namespace {

// The placeholders a text uses ({0} -> 0), or -1 in the set when a brace is malformed.
std::set<int> Placeholders(const std::string& format) {
  // Scans once from left to right. "Kill {1} of {0}" gives {0, 1}; a repeated placeholder counts
  // once because the result is a set, and a text without braces gives the empty set.
  std::set<int> used;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '}') {
      // An opening brace skips past its partner below, so a closing brace met here has no opener.
      used.insert(-1);
    } else if (format[i] == '{') {
      size_t close = format.find('}', i);
      int32_t index = -1;
      // The npos test has to come first: the length passed to substr is computed from close and
      // means something only when a closing brace was found. "{x}", "{}" and "{-1}" end up here as
      // malformed too.
      if (close == std::string::npos || !refparse::TryParseInt32(format.substr(i + 1, close - i - 1), index) ||
          index < 0) {
        used.insert(-1);
        break;
      }
      used.insert(index);
      // Continues after the closing brace; otherwise the loop would meet it next and report it as
      // a stray one.
      i = close;
    }
  }
  return used;
}

// Loads the tables before each test, so the test bodies can read the static cacheMap of each Ref
// class directly.
class TableContentTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RefDataMgr::Instance()->InitBasic();
    // A row the loader complains about at error level fails whichever test is running. EXPECT
    // rather than ASSERT lists every such line and still lets the test body run.
    for (const auto& l : log->Lines()) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
  }
};

TEST_F(TableContentTest, ProductHasASpeedForEveryFloorLevelInOrder) {
  ASSERT_GE(RefProduct::cacheMap.size(), 25u);
  int lv = 1;
  float previous = 0.f;
  for (const RefProduct* p : RefProduct::cacheMap.Values()) {
    // The expected level advances even when a row fails, so one gap or duplicate also makes the
    // rows after it fail. The first failure is the one to look at.
    EXPECT_EQ(p->Lv, lv++);  // the balance formulas index the speeds by table position
    EXPECT_GT(p->Speed, 0.f);
    // Equal speeds on neighbouring levels pass; only a drop fails.
    EXPECT_GE(p->Speed, previous) << "level " << p->Lv << " earns less than the level below";
    previous = p->Speed;
  }
}

TEST_F(TableContentTest, UnitSuffixesAreContiguousAndCoverEveryDouble) {
  std::vector<std::string> parts;
  int id = 0;
  for (const auto& e : RefUnits::cacheMap) {
    // Stops at the first gap, because the checks below treat the position in parts as the row
    // number.
    ASSERT_EQ(e.key, id++) << "unit rows must be numbered from 0 without gaps";
    parts.push_back(e.ref->Part);
  }
  // Dividing the largest double by 1000 until it is below 1000 takes 102 steps; the suffix for k
  // steps is row k - 1 and needs a table of more than k rows.
  int steps = 0;
  for (double v = DBL_MAX; v >= 1000; v /= 1000) ++steps;
  ASSERT_GT(static_cast<int>(parts.size()), steps);
  ASSERT_GT(parts.size(), 100u);  // 1e300 is 1000^100
  // Taking the first four entries is valid only because the size assertions above have already
  // ended the test for a shorter table.
  EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.begin() + 4), (std::vector<std::string>{"K", "M", "B", "T"}));
  for (size_t i = 4; i < parts.size(); ++i) {
    // After T the suffixes count in two letters: row 4 is "aa", row 29 (k = 25) is "az" and row 30
    // (k = 26) is "ba".
    size_t k = i - 4;
    // The braces build a string of these two characters; parentheses would pick the constructor
    // that takes a count and a fill character.
    std::string expected{static_cast<char>('a' + k / 26), static_cast<char>('a' + k % 26)};
    EXPECT_EQ(parts[i], expected) << "row " << i;
  }
}

TEST_F(TableContentTest, OneKillAchievementPerCounterWithGrowingGoals) {
  std::map<AchievementType, const RefAchievement*> byType;
  for (const RefAchievement* a : RefAchievement::cacheMap.Values()) {
    // emplace keeps the first row of a type and returns false for a second one, so the goals below
    // are read from the first.
    EXPECT_TRUE(byType.emplace(a->AchievementType, a).second) << "two rows of " << EnumName(a->AchievementType);
    EXPECT_EQ(Placeholders(a->Desc), (std::set<int>{0})) << a->Desc;
    // A claim must never lower the bonus total, which is used as a plain multiplier.
    EXPECT_GE(a->Profit, 1.f);
  }
  EXPECT_EQ(byType.count(AchievementType::Attrack), 0u);  // never reported
  int previous = 0;
  for (int t = static_cast<int>(AchievementType::Kill); t <= static_cast<int>(AchievementType::Kill_10); ++t) {
    auto it = byType.find(static_cast<AchievementType>(t));
    // Has to be an ASSERT: the lines below dereference the iterator.
    ASSERT_NE(it, byType.end()) << "no row for " << EnumName(static_cast<AchievementType>(t));
    // The product is cut to a whole number, so 1.5 * 25 = 37.5 gives a goal of 37. Growth is
    // checked on the cut values, where two close products can become equal and fail.
    int goal = static_cast<int>(it->second->Difficulty * static_cast<float>(it->second->Condition));
    EXPECT_GT(goal, 0);
    if (t >= static_cast<int>(AchievementType::Kill_2)) {
      EXPECT_GT(goal, previous) << "higher floors ask for more";
    }
    // The chain of growing goals starts at Kill_1, which is only recorded. Kill_2 is the first to
    // be compared, and the goal of plain Kill just has to be positive.
    if (t >= static_cast<int>(AchievementType::Kill_1)) previous = goal;
  }
}

TEST_F(TableContentTest, TableMissionsUseOnlyCountersThatAreWritten) {
  ASSERT_FALSE(RefMission::cacheMap.empty());
  int lastFloors = 0;
  // Null lets the first row be of either kind when the alternation is checked.
  MissionType lastType = MissionType::Null;
  for (const RefMission* m : RefMission::cacheMap.Values()) {
    SCOPED_TRACE(m->MissionId);
    EXPECT_GT(m->Condition, 0);
    EXPECT_GT(m->RewardValue, 0);
    EXPECT_EQ(m->RewardType, RewardType::Diamond);  // missions always pay diamonds
    if (m->MissionType == MissionType::UnLockRoad) {
      EXPECT_EQ(m->FactorId, 0);
      EXPECT_EQ(Placeholders(m->Desc), (std::set<int>{0}));
      EXPECT_GT(m->Condition, lastFloors) << "floor goals only grow";
      EXPECT_LE(m->Condition, 20) << "two worlds of ten floors";
      // Moves on only at floor rows, so the attack rows between them do not disturb the
      // comparison: floor goals 2 and 4 with an attack row between them pass, 2 and 2 do not.
      lastFloors = m->Condition;
    } else {
      ASSERT_EQ(m->MissionType, MissionType::Attack);
      EXPECT_GE(m->FactorId, 1);
      EXPECT_LE(m->FactorId, 10);
      EXPECT_EQ(Placeholders(m->Desc), (std::set<int>{0, 1}));
    }
    // A row whose type is already current holds up the rest of the table, so the kinds alternate.
    EXPECT_NE(m->MissionType, lastType);
    lastType = m->MissionType;
  }
}

TEST_F(TableContentTest, CEOsCarrySkillsThatTheGameConsumes) {
  ASSERT_GE(RefCEO::cacheMap.size(), 8u);
  // Kept by hand, and checked both ways: a skill of a kind not listed here fails, and so does a
  // listed kind that no CEO carries. Change it together with the game code that applies the
  // skills.
  const std::set<CEOSkillType> consumed = {CEOSkillType::AwayTime,      CEOSkillType::AwayProfit,
                                           CEOSkillType::UpgradePrice1, CEOSkillType::UpgradePrice2,
                                           CEOSkillType::Profits,       CEOSkillType::FloorTime};
  std::map<CEOSkillType, float> atMaxLevel;
  std::set<int> usedSkills;
  for (const RefCEO* c : RefCEO::cacheMap.Values()) {
    SCOPED_TRACE(c->Name);
    EXPECT_FALSE(c->Name.empty());
    EXPECT_FALSE(c->Icon.empty());
    EXPECT_FALSE(c->Desc.empty());
    EXPECT_GT(c->Probability, 0);
    EXPECT_GT(c->Cost, 0);
    EXPECT_EQ(c->BuildingID, 0);  // the hire badge then asks for the same price as the hire button
    std::vector<std::string_view> ids = refparse::Split(c->Skills, ',');
    EXPECT_FALSE(ids.empty());
    for (std::string_view id : ids) {
      int32_t index = 0;
      ASSERT_TRUE(refparse::TryParseInt32(id, index)) << c->Skills;
      // Confirms the id before Find, whose result is dereferenced right after.
      ASSERT_TRUE(RefCEOSkill::cacheMap.Contains(index)) << index;
      const RefCEOSkill* s = RefCEOSkill::cacheMap.Find(index);
      EXPECT_TRUE(consumed.count(s->CEOSkillType)) << EnumName(s->CEOSkillType);
      // Adds up over every CEO, so a skill shared by two CEOs counts twice. An Add of -0.01
      // contributes -0.05 per CEO that has it.
      atMaxLevel[s->CEOSkillType] += s->Add * 5;  // the window levels a CEO up to 5
      usedSkills.insert(index);
    }
  }
  // Must run before the lookups with [] further down, which would insert a missing kind with 0 and
  // hide that no CEO has it.
  for (CEOSkillType kind : consumed) EXPECT_TRUE(atMaxLevel.count(kind)) << EnumName(kind);
  for (const RefCEOSkill* s : RefCEOSkill::cacheMap.Values()) {
    EXPECT_TRUE(usedSkills.count(s->Index)) << "skill " << s->Index << " belongs to no CEO";
    EXPECT_EQ(Placeholders(s->Desc), (std::set<int>{0})) << s->Desc;
  }
  // Bonuses that scale a price or a wait down keep it well above zero with every CEO at the top.
  for (CEOSkillType kind : {CEOSkillType::UpgradePrice1, CEOSkillType::UpgradePrice2, CEOSkillType::FloorTime}) {
    EXPECT_LT(atMaxLevel[kind], 0.f);
    // All CEOs together may take off less than half: a sum of -0.4 leaves a factor of 0.6 and
    // passes, while -0.5 leaves exactly 0.5 and fails.
    EXPECT_GT(1.f + atMaxLevel[kind], 0.5f);
  }
  EXPECT_GT(atMaxLevel[CEOSkillType::Profits], 0.f);
  EXPECT_GT(atMaxLevel[CEOSkillType::AwayTime], 0.f);
  EXPECT_GT(atMaxLevel[CEOSkillType::AwayProfit], 0.f);
}

TEST_F(TableContentTest, WheelHasEightPayingSlotsOfMoneyAndDiamonds) {
  ASSERT_EQ(RefSpin::cacheMap.size(), 8u);
  std::set<RewardType> kinds;
  for (const RefSpin* s : RefSpin::cacheMap.Values()) {
    EXPECT_GT(s->Value, 0);
    EXPECT_GT(s->Probability, 0);
    kinds.insert(s->RewardType);
  }
  // Comparing whole sets demands that both kinds occur and that no third one does; a wheel paying
  // only coins fails.
  EXPECT_EQ(kinds, (std::set<RewardType>{RewardType::Coin, RewardType::Diamond}));
}

TEST_F(TableContentTest, TipsHaveTextsAndOnlyOfferedKinds) {
  std::set<TipGiftType> gifts;
  for (const RefTipGift* g : RefTipGift::cacheMap.Values()) {
    gifts.insert(g->TipGiftType);
    EXPECT_FALSE(g->Desc.empty());
  }
  // No None row: a cash gift that rolls None then simply does not show.
  EXPECT_EQ(gifts, (std::set<TipGiftType>{TipGiftType::Cash, TipGiftType::GoldProduct}));

  ASSERT_FALSE(RefTipGuide::cacheMap.empty());
  for (const RefTipGuide* g : RefTipGuide::cacheMap.Values()) {
    SCOPED_TRACE(g->Index);
    EXPECT_NE(g->TipGuideType, TipGuideType::Research);  // never offered
    EXPECT_NE(g->TipGuideType, TipGuideType::Farm);
    EXPECT_GT(g->Time, 0.f);  // a cool-down of 0 never becomes available
    EXPECT_FALSE(g->IconStr.empty());
    EXPECT_FALSE(g->Desc.empty());
  }

  ASSERT_GE(RefTipNews::cacheMap.size(), 5u);
  for (const RefTipNews* n : RefTipNews::cacheMap.Values()) {
    EXPECT_FALSE(n->Title.empty());
    EXPECT_FALSE(n->Desc.empty());
  }
}

TEST_F(TableContentTest, EveryBonusKindHasACommonAndAnEpicUpgrade) {
  std::map<ProfitType, std::set<UpgradeType>> tabs;
  float attackIncomeAtMax = 0.f;
  for (const RefUpgrade* u : RefUpgrade::cacheMap.Values()) {
    SCOPED_TRACE(u->Name);
    tabs[u->ProfitType].insert(u->UpgradeType);
    EXPECT_GT(u->Max, 0);
    EXPECT_GT(u->BaseCost, 0);
    EXPECT_GT(u->Profit, 0.f);
    EXPECT_GT(u->GrindRate, 0.f);
    EXPECT_FALSE(u->Icon.empty());
    EXPECT_EQ(Placeholders(u->Desc), (std::set<int>{0})) << u->Desc;
    // Sums both tabs, since common and epic upgrades of this kind can all be at their last level
    // together. The total is used in the interval check at the end.
    if (u->ProfitType == ProfitType::AttackIncome) attackIncomeAtMax += u->Profit * static_cast<float>(u->Max);
    if (u->UpgradeType == UpgradeType::Common) {
      // Money prices climb steadily and stay finite up to the last level.
      double previous = 0;
      for (int lv = 0; lv < u->Max; ++lv) {
        // The whole part of e is a power of ten and its fraction a factor from 1 up to 2. With
        // BaseCost 100 and GrindRate 1, level 0 has e = 0.86 and costs 186, level 1 has e = 1.72
        // and costs 100 * 10 * 1.72 = 1720.
        float e = 2.f * (u->GrindRate * (static_cast<float>(lv + 1) * 0.43f));
        float k = std::trunc(e);
        float cost = static_cast<float>(u->BaseCost) * std::pow(10.f, k) * (1.f + std::fmod(e, 1.f));
        // The price is a float, so a steep GrindRate or a large Max can push it past about 3.4e38
        // to infinity.
        EXPECT_TRUE(std::isfinite(cost));
        EXPECT_GT(cost, previous) << "level " << lv;
        previous = cost;
      }
      EXPECT_LT(previous, 1e16) << "the last level stays within a second world's reach";
    }
  }
  // Relies on the kinds being numbered from 0 with FreeCash last; a kind added after it needs this
  // bound moved. A kind without any row yields an empty set here and fails.
  for (int t = 0; t <= static_cast<int>(ProfitType::FreeCash); ++t) {
    auto kind = static_cast<ProfitType>(t);
    EXPECT_EQ(tabs[kind], (std::set<UpgradeType>{UpgradeType::Common, UpgradeType::Epic})) << EnumName(kind);
  }
  // The gold item interval is 180 s minus 50 s per 1.0 of attack income: keep it comfortably positive.
  EXPECT_GT(180.f - attackIncomeAtMax / 0.02f, 60.f);
}

}  // namespace

namespace {

// Every player text of a shipped table has its Chinese twin, with the same placeholders.
TEST_F(TableContentTest, EveryPlayerTextHasItsChineseWithTheSamePlaceholders) {
  std::vector<std::pair<std::string, std::pair<const std::string*, const std::string*>>> texts;
  // Stores the addresses of both texts, not copies, so pass fields of table rows; a temporary
  // string would be gone before the loop below reads it.
  auto add = [&](const std::string& where, const std::string& en, const std::string& zh) {
    texts.push_back({where, {&en, &zh}});
  };
  for (const auto* r : RefAchievement::cacheMap.Values()) add("achievement Desc", r->Desc, r->DescZh);
  for (const auto* r : RefCEO::cacheMap.Values()) {
    add("ceo Name", r->Name, r->NameZh);
    add("ceo Desc", r->Desc, r->DescZh);
    add("ceo BuildingName", r->BuildingName, r->BuildingNameZh);
  }
  for (const auto* r : RefCEOSkill::cacheMap.Values()) add("ceoskill Desc", r->Desc, r->DescZh);
  for (const auto* r : RefMission::cacheMap.Values()) add("mission Desc", r->Desc, r->DescZh);
  for (const auto* r : RefTipGift::cacheMap.Values()) add("tipgift Desc", r->Desc, r->DescZh);
  for (const auto* r : RefTipGuide::cacheMap.Values()) add("tipguide Desc", r->Desc, r->DescZh);
  for (const auto* r : RefTipNews::cacheMap.Values()) {
    add("tipnews Title", r->Title, r->TitleZh);
    add("tipnews Desc", r->Desc, r->DescZh);
  }
  for (const auto* r : RefUpgrade::cacheMap.Values()) {
    add("upgrade Name", r->Name, r->NameZh);
    add("upgrade Desc", r->Desc, r->DescZh);
  }
  // Keeps the loop from passing on nothing when tables come up empty.
  ASSERT_GT(texts.size(), 80u);
  for (const auto& [where, pair] : texts) {
    SCOPED_TRACE(where + ": " + *pair.first);
    EXPECT_FALSE(pair.second->empty());
    // Compares sets, so a translation may put the placeholders in another order or repeat one, but
    // may not drop or add a number.
    EXPECT_EQ(Placeholders(*pair.first), Placeholders(*pair.second));
  }
}

}  // namespace
