/*
 * Defines the enumerations and the tables that link each member to its name. A specialisation of
 * EnumInfo makes an enumeration satisfy NamedEnum, and that opens EnumName, TryParseEnum and the
 * typed cell reads of the records to it. Both functions search the member list in order, so a new
 * member has to be added to the enumeration and to its list.
 */
#pragma once
// The enumerations that table cells name, with their member names so that a cell may hold a
// member name (any letter case) or a member number. The numbers are part of the saved data and of
// the tables: never renumber a member.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The suffix is not the number: a cell "2" means Kill_1, and Kill_2 is 3. Names must be written in
// the tables as spelled here, so "Attack" is not accepted for Attrack.
enum class AchievementType : int32_t {
  Attrack = 0,
  Kill = 1,
  Kill_1 = 2,
  Kill_2 = 3,
  Kill_3 = 4,
  Kill_4 = 5,
  Kill_5 = 6,
  Kill_6 = 7,
  Kill_7 = 8,
  Kill_8 = 9,
  Kill_9 = 10,
  Kill_10 = 11,
};

// Here too suffix and number differ: a cell "2" means UpgradePrice1 and "3" means UpgradePrice2.
enum class CEOSkillType : int32_t {
  AwayTime = 0,
  AwayProfit = 1,
  UpgradePrice1 = 2,
  UpgradePrice2 = 3,
  Profits = 4,
  FactorTime = 5,
  FloorTime = 6,
};

// The numbers have gaps, so they cannot serve as array indexes. A cell "100" is PlayTime, while
// "3" names no member and is an error.
enum class MissionType : int32_t {
  Null = 0,
  UnLockRoad = 1,
  Attack = 2,
  PlayTime = 100,
  Earn = 200,
  Spend = 300,
};

// Member 0 is what a record gets from an empty or unreadable cell, so here that reads as Global.
enum class MissionMethod : int32_t { Global = 0, Single = 1 };

// An empty cell reads as Coin, because Coin is 0.
enum class RewardType : int32_t { Coin = 0, Diamond = 1 };

// None is 0, so an empty cell means None.
enum class TipGiftType : int32_t { None = 0, Cash = 1, GoldProduct = 2 };

enum class TipGuideType : int32_t {
  Upgrade = 0,
  Research = 1,
  Achievement = 2,
  Mission = 3,
  Farm = 4,
  Shop = 5,
  GoldItem = 6,
  Spin = 7,
};

// The spelling Sigle is what a cell must contain; "Single" belongs to MissionMethod and fails
// here.
enum class TipGuildShowType : int32_t { Sigle = 0, Random = 1 };

// UpgradeMgr keeps one list per value that occurs in the upgrade table.
enum class UpgradeType : int32_t { Common = 0, Epic = 1 };

// The kind by which UpgradeMgr::GetProfit picks the rows it sums.
enum class ProfitType : int32_t {
  WeaponDamage = 0,
  WeaponAttackSpeed = 1,
  WeaponSputteringRange = 2,
  AttackIncome = 3,
  AutoCollectTime = 4,
  BoostTime = 5,
  FreeCash = 6,
};

// The name is a view that does not own its text. The lists below build it from string literals,
// which last for the whole program.
template <class E>
struct EnumMember {
  std::string_view name;
  E value;
};

// Specialised for every enumeration above: `name` (the type's name) and `members` (in order).
template <class E>
struct EnumInfo;

// The general EnumInfo is only declared, so an enumeration without a specialisation fails this
// test and is refused at the call rather than deep inside a template.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumInfo<E>::name;
  EnumInfo<E>::members;
};

// Makes the text and the value from the same token, so the two cannot drift apart. Renaming a
// member therefore also changes the name that table cells must use.
#define FG_ENUM_MEMBER(E, m) \
  EnumMember<E> { #m, E::m }

// A member left out of this list would still compile, but no cell could name it, by text or by
// number, and EnumName would print its number.
template <>
struct EnumInfo<AchievementType> {
  static constexpr std::string_view name = "AchievementType";
  static constexpr EnumMember<AchievementType> members[] = {
      FG_ENUM_MEMBER(AchievementType, Attrack), FG_ENUM_MEMBER(AchievementType, Kill),
      FG_ENUM_MEMBER(AchievementType, Kill_1),  FG_ENUM_MEMBER(AchievementType, Kill_2),
      FG_ENUM_MEMBER(AchievementType, Kill_3),  FG_ENUM_MEMBER(AchievementType, Kill_4),
      FG_ENUM_MEMBER(AchievementType, Kill_5),  FG_ENUM_MEMBER(AchievementType, Kill_6),
      FG_ENUM_MEMBER(AchievementType, Kill_7),  FG_ENUM_MEMBER(AchievementType, Kill_8),
      FG_ENUM_MEMBER(AchievementType, Kill_9),  FG_ENUM_MEMBER(AchievementType, Kill_10),
  };
};

template <>
struct EnumInfo<CEOSkillType> {
  static constexpr std::string_view name = "CEOSkillType";
  static constexpr EnumMember<CEOSkillType> members[] = {
      FG_ENUM_MEMBER(CEOSkillType, AwayTime),      FG_ENUM_MEMBER(CEOSkillType, AwayProfit),
      FG_ENUM_MEMBER(CEOSkillType, UpgradePrice1), FG_ENUM_MEMBER(CEOSkillType, UpgradePrice2),
      FG_ENUM_MEMBER(CEOSkillType, Profits),       FG_ENUM_MEMBER(CEOSkillType, FactorTime),
      FG_ENUM_MEMBER(CEOSkillType, FloorTime),
  };
};

// Each entry carries its own value, so the gaps in the numbering do no harm: the search compares
// values, not positions.
template <>
struct EnumInfo<MissionType> {
  static constexpr std::string_view name = "MissionType";
  static constexpr EnumMember<MissionType> members[] = {
      FG_ENUM_MEMBER(MissionType, Null),   FG_ENUM_MEMBER(MissionType, UnLockRoad),
      FG_ENUM_MEMBER(MissionType, Attack), FG_ENUM_MEMBER(MissionType, PlayTime),
      FG_ENUM_MEMBER(MissionType, Earn),   FG_ENUM_MEMBER(MissionType, Spend),
  };
};

template <>
struct EnumInfo<MissionMethod> {
  static constexpr std::string_view name = "MissionMethod";
  static constexpr EnumMember<MissionMethod> members[] = {FG_ENUM_MEMBER(MissionMethod, Global),
                                                          FG_ENUM_MEMBER(MissionMethod, Single)};
};

template <>
struct EnumInfo<RewardType> {
  static constexpr std::string_view name = "RewardType";
  static constexpr EnumMember<RewardType> members[] = {FG_ENUM_MEMBER(RewardType, Coin),
                                                       FG_ENUM_MEMBER(RewardType, Diamond)};
};

template <>
struct EnumInfo<TipGiftType> {
  static constexpr std::string_view name = "TipGiftType";
  static constexpr EnumMember<TipGiftType> members[] = {
      FG_ENUM_MEMBER(TipGiftType, None), FG_ENUM_MEMBER(TipGiftType, Cash), FG_ENUM_MEMBER(TipGiftType, GoldProduct)};
};

template <>
struct EnumInfo<TipGuideType> {
  static constexpr std::string_view name = "TipGuideType";
  static constexpr EnumMember<TipGuideType> members[] = {
      FG_ENUM_MEMBER(TipGuideType, Upgrade),     FG_ENUM_MEMBER(TipGuideType, Research),
      FG_ENUM_MEMBER(TipGuideType, Achievement), FG_ENUM_MEMBER(TipGuideType, Mission),
      FG_ENUM_MEMBER(TipGuideType, Farm),        FG_ENUM_MEMBER(TipGuideType, Shop),
      FG_ENUM_MEMBER(TipGuideType, GoldItem),    FG_ENUM_MEMBER(TipGuideType, Spin),
  };
};

// The member text follows the enumerator exactly, so EnumName gives "Sigle".
template <>
struct EnumInfo<TipGuildShowType> {
  static constexpr std::string_view name = "TipGuildShowType";
  static constexpr EnumMember<TipGuildShowType> members[] = {FG_ENUM_MEMBER(TipGuildShowType, Sigle),
                                                             FG_ENUM_MEMBER(TipGuildShowType, Random)};
};

template <>
struct EnumInfo<UpgradeType> {
  static constexpr std::string_view name = "UpgradeType";
  static constexpr EnumMember<UpgradeType> members[] = {FG_ENUM_MEMBER(UpgradeType, Common),
                                                        FG_ENUM_MEMBER(UpgradeType, Epic)};
};

template <>
struct EnumInfo<ProfitType> {
  static constexpr std::string_view name = "ProfitType";
  static constexpr EnumMember<ProfitType> members[] = {
      FG_ENUM_MEMBER(ProfitType, WeaponDamage),
      FG_ENUM_MEMBER(ProfitType, WeaponAttackSpeed),
      FG_ENUM_MEMBER(ProfitType, WeaponSputteringRange),
      FG_ENUM_MEMBER(ProfitType, AttackIncome),
      FG_ENUM_MEMBER(ProfitType, AutoCollectTime),
      FG_ENUM_MEMBER(ProfitType, BoostTime),
      FG_ENUM_MEMBER(ProfitType, FreeCash),
  };
};

#undef FG_ENUM_MEMBER

namespace refenum_detail {
// Declared here and defined in RefEnums.cpp, so that the templates below can call them without
// including the parsers.
bool TryParseNumber(std::string_view text, int64_t& out);
std::string_view TrimText(std::string_view text);
bool SameName(std::string_view a, std::string_view b);
}  // namespace refenum_detail

// The default text of a value: its member name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
  // RewardType 1 gives "Diamond"; a value of 7 matches no member and gives "7".
  for (const auto& m : EnumInfo<E>::members)
    if (m.value == value) return std::string(m.name);
  return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
}

// Enumeration parse ignoring case: a member name, or the number of a member. White space around
// the text is ignored. Numbers that name no member fail: a table cell with such a number is a
// data error and is reported as one.
template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text) {
  std::string_view s = refenum_detail::TrimText(text);
  // Empty text is a failure here. The record readers test for an empty cell beforehand and return
  // the default without an error.
  if (s.empty()) return std::nullopt;
  // A C++ name cannot begin with a digit or a sign, so the first character alone decides between
  // number and name.
  if (s.front() == '+' || s.front() == '-' || (s.front() >= '0' && s.front() <= '9')) {
    // Compared in 64 bits, so a number too big for the enumeration is not cut down to a valid one:
    // 4294967296 does not turn into 0.
    int64_t number = 0;
    if (!refenum_detail::TryParseNumber(s, number)) return std::nullopt;
    for (const auto& m : EnumInfo<E>::members)
      if (static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(m.value)) == number) return m.value;
    // A number without a member ends the search; it is not tried as a name.
    return std::nullopt;
  }
  // " kill_2 " is trimmed to "kill_2" and matches Kill_2, whatever the letter case.
  for (const auto& m : EnumInfo<E>::members)
    if (refenum_detail::SameName(m.name, s)) return m.value;
  return std::nullopt;
}
