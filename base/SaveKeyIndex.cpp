/*
 * Recognises a saved key by matching it against a table of patterns, then judges the stored entry
 * by the row that matched. Check drives the work: Find gives the row and the record number in the
 * key, the store type is compared, a caller's rule may lower the row's maximum, and the value is
 * tested last. The first problem met is the one returned. The table is constant, so calls do not
 * affect each other.
 */
#include "base/SaveKeyIndex.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/LocalSave.h"
#include "engine/text/DateText.h"

namespace SaveKeyIndex {
namespace {

// Held as a double like the other limits; every 32-bit integer is exact in a double, so
// comparisons at the edge are exact.
constexpr double kIntMax = std::numeric_limits<int32_t>::max();
constexpr double kMoneyMax = std::numeric_limits<double>::max();
// 2^RESET doubles income and prices: beyond 1023 resets they would no longer be finite.
constexpr double kResetMax = 1023;

// Rows refer to these lists through spans, so the lists must outlive the table. The row's range of
// 0 to 300 would admit 3, which this list refuses.
constexpr std::array<int32_t, 6> kMissionTypes = {0, 1, 2, 100, 200, 300};
constexpr std::array<int32_t, 2> kRemoveAd = {-1, 1};

using V = Value;
using R = Records;

// Keep in step with each owner's keys (the test on a played game holds us to it).
const Family kFamilies[] = {
    // World lifecycle and time counters
    {"GAMELV", V::Int, 1, 2, "LevelMgr"},
    {"ONCETIME", V::Int, 0, 1, "LevelMgr"},
    {"CountMinute{w}", V::Int, 0, kIntMax, "TimeMgr"},
    {"CountDay{w}", V::Int, 0, kIntMax, "TimeMgr"},
    // Currency
    {"MONEY", V::Double, 0, kMoneyMax, "CurrencyMgr"},
    {"DIAMOND", V::Double, 0, kMoneyMax, "CurrencyMgr"},
    {"TEMPMONEY{w}", V::Double, 0, kMoneyMax, "CurrencyMgr"},
    // Floors
    {"ROADFLV{w}", V::Int, -1, 9, "RoadMgr"},
    {"ROADLV{f}{w}", V::Int, 1, 25, "RoadControl"},
    {"WALLCDT{f}{w}", V::Int, 0, 1, "RoadControl"},
    {"THREATLEVEL{f}{w}", V::Int, 0, kIntMax, "RoadControl"},
    {"RESET{f}{w}", V::Int, 0, kResetMax, "RoadControl"},
    {"LOCKTIME{w}", V::Int, 0, 300, "RoadLockUI"},
    {"LOCKTIMEEND{w}", V::Int, 0, 2, "RoadLockUI"},
    // Boosts, offline time
    {"SHOPBOOSTTIME{w}", V::Double, 0, kMoneyMax, "AutoRewardMgr"},
    {"OfflineDate", V::Long, 0, 253402300799.0, "OfflineMgr"},  // up to the year 9999
    // Settings
    {"SettingMusicVolume", V::Float, 0, 1, "GameSettings"},
    {"SettingSoundVolume", V::Float, 0, 1, "GameSettings"},
    {"SettingMusicMute", V::Int, 0, 1, "GameSettings"},
    {"SettingSoundMute", V::Int, 0, 1, "GameSettings"},
    {"SettingLanguage", V::Int, 0, 1, "GameSettings"},
    {"SettingNotation", V::Int, 0, 2, "GameSettings"},
    {"SettingWindowX", V::Int, -kIntMax, kIntMax, "GameSettings"},
    {"SettingWindowY", V::Int, -kIntMax, kIntMax, "GameSettings"},
    {"SettingWindowW", V::Int, 64, 16384, "GameSettings"},
    {"SettingWindowH", V::Int, 64, 16384, "GameSettings"},
    // Upgrades, CEOs, achievements (record indexes of their tables)
    {"{r}_UpgradeLv", V::Int, 0, kIntMax, "UpgradeInfo", R::Upgrade},
    {"CEOLv_{r}", V::Int, 0, 5, "CEOInfo", R::CEO},
    {"HireCEOCount", V::Int, 0, kIntMax, "CEOMgr"},
    {"AchievementCurValue_{r}", V::Int, 0, kIntMax, "AchievementData", R::Achievement},
    {"AchievementState_{r}", V::Int, 1, 3, "AchievementData", R::Achievement},
    // Missions: slots, table rows and the counters generated missions follow
    {"MissionDataID_{s}", V::Int, 0, kIntMax, "MissionInfo"},
    {"MissionType_{s}", V::Int, 0, 300, "MissionInfo", R::None, kMissionTypes},
    {"MissionTarget_{s}", V::Whole, 0, kMoneyMax, "MissionInfo"},
    {"MissionCur_{s}", V::Whole, 0, kMoneyMax, "MissionInfo"},
    {"MissionReward_{s}", V::Int, 0, kIntMax, "MissionInfo"},
    {"MissionState_{r}", V::Int, 0, 2, "MissionData", R::Mission},
    {"UnLockRoad", V::Double, 0, kMoneyMax, "MissionMgr"},
    {"Attack_{n}", V::Double, 0, kMoneyMax, "MissionMgr"},
    // The guided start: the step reached (4: done)
    {"GUIDE_STEP", V::Int, 0, 4, "GuideProxy"},
    // Levels a floor's level-up button buys: 0 one, 1 ten, 2 as many as the money pays for
    {"BUY_MODE", V::Int, 0, 2, "BuyMode"},
    // Ads and analytics
    {"PLAYER_AD_COUNT", V::Int, 0, kIntMax, "AdManager"},
    {"PLAYER_INTERSTITIAL_AD_COUNT", V::Int, 0, kIntMax, "AdManager"},
    {"REMOVE_NO_KEY", V::Int, -1, 1, "AdManager", R::None, kRemoveAd},
    {"QelSDK_COUNT_MINUTE_KEY", V::Int, -1, kIntMax, "QelSDKTime"},
    {"QelSDK_COUNT_REAL_MINUTE_KEY", V::Int, -1, kIntMax, "QelSDKTime"},
    {"QelSDK_FIRST_TIME_KEY", V::Date, 0, 0, "QelSDKTime"},
    {"QelSDK_COUNT_DAY_KEY", V::Int, 0, kIntMax, "QelSDKTime"},
    // Statistics
    {"StatMoneyEarned", V::Double, 0, kMoneyMax, "PlayStats"},
    {"StatMoneySpent", V::Double, 0, kMoneyMax, "PlayStats"},
    {"StatDiamondEarned", V::Double, 0, kMoneyMax, "PlayStats"},
    {"StatDiamondSpent", V::Double, 0, kMoneyMax, "PlayStats"},
    {"StatKills{f}{w}", V::Int, 0, kIntMax, "PlayStats"},
    {"StatResets", V::Int, 0, kIntMax, "PlayStats"},
    {"StatPlaySeconds", V::Int, 0, kIntMax, "PlayStats"},
    {"StatOfflineSeconds", V::Int, 0, kIntMax, "PlayStats"},
    {"StatAdsWatched", V::Int, 0, kIntMax, "PlayStats"},
};

// Digits of a placeholder starting at text[0]: how many it may take, for backtracking.
struct Slot {
  // Both pairs are inclusive and both must hold: {n} takes one or two digits from 1 to 10, so "11"
  // has a fitting length but is too large.
  int minDigits, maxDigits;
  int64_t low, high;
};

// A name not listed here makes its whole row match nothing. {r} stops at nine digits, so its
// largest value, 999999999, fits the int32_t that MatchFrom casts it to.
std::optional<Slot> SlotOf(std::string_view name) {
  if (name == "w") return Slot{1, 1, 1, 2};
  if (name == "f") return Slot{1, 1, 0, 9};
  if (name == "n") return Slot{1, 2, 1, 10};
  if (name == "s") return Slot{1, 1, 0, 9};
  if (name == "r") return Slot{1, 9, 0, 999999999};
  return std::nullopt;
}

// Consumes pattern and key together from the left, one literal or placeholder per call. For
// "ROADLV{f}{w}" and "ROADLV32" it strips "ROADLV", takes 3 as the floor and 2 as the world, and
// succeeds because both texts are then empty.
bool MatchFrom(std::string_view pattern, std::string_view key, std::optional<int32_t>* record) {
  // Characters left over in the key are a mismatch: "GAMELV1" is not "GAMELV".
  if (pattern.empty()) return key.empty();
  if (pattern[0] != '{') {
    // Without a further brace find() gives npos, and substr() then takes the whole rest as
    // literal.
    size_t lit = pattern.find('{');
    std::string_view part = pattern.substr(0, lit);
    if (!key.starts_with(part)) return false;
    return MatchFrom(pattern.substr(part.size()), key.substr(part.size()), record);
  }
  size_t close = pattern.find('}');
  std::string_view name = pattern.substr(1, close - 1);
  std::optional<Slot> slot = SlotOf(name);
  if (!slot) return false;
  std::string_view rest = pattern.substr(close + 1);
  // Tries the longest run first and shortens it until the rest of the pattern fits. For
  // "12_UpgradeLv" the lengths nine to three fail because they include "_", and two gives record
  // 12.
  for (int n = slot->maxDigits; n >= slot->minDigits; --n) {
    if (key.size() < static_cast<size_t>(n)) continue;
    std::string_view digits = key.substr(0, n);
    if (n > 1 && digits[0] == '0') continue;  // plain decimal, no padding
    int64_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + n, v);
    // from_chars stops at the first character that is not a digit and still reports success, so
    // the end must be compared too.
    if (ec != std::errc() || end != digits.data() + n || v < slot->low || v > slot->high) continue;
    if (MatchFrom(rest, key.substr(n), record)) {
      // Set only after the rest has matched, so an attempt that fails leaves no record behind.
      if (name == "r") *record = static_cast<int32_t>(v);
      return true;
    }
  }
  return false;
}

// The two extremes are compared exactly, which works because the rows hold these very constants.
std::string Number(double v) {
  if (v == kIntMax) return "2147483647";
  if (v == kMoneyMax) return "the largest double";
  return fmt::format("{}", v);
}

// The maximum is passed separately because a record's limit may be lower than the row's.
std::string RangeText(const Family& f, double max) { return fmt::format("{} to {}", Number(f.min), Number(max)); }

// The strict reading of a saved double's text (the lenient game read turns junk into 0).
std::optional<double> StrictDouble(std::string_view text) {
  // The whole text must be consumed, so "", " 5" and "1.5x" are refused, while "1.5E+17" passes.
  // from_chars also reads "inf" and "nan", which is why Check tests for finite values afterwards.
  double v = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::span<const Family> Families() { return kFamilies; }

// These names are written into exported files, compared by SaveFile::Read and hashed into the
// checksum, so they are part of the file format.
const char* TypeName(eng::PrefType t) {
  switch (t) {
    case eng::PrefType::Int: return "int";
    case eng::PrefType::Float: return "float";
    case eng::PrefType::String: return "string";
  }
  return "string";
}

// The remaining kinds are kept as text, since neither a 32-bit integer nor a 32-bit float holds
// every 64-bit value. A new kind also becomes text unless it gets a case here.
eng::PrefType StoreType(Value value) {
  switch (value) {
    case Value::Int: return eng::PrefType::Int;
    case Value::Float: return eng::PrefType::Float;
    default: return eng::PrefType::String;
  }
}

// The first matching row wins, so a pattern that overlaps an earlier one sees only the keys the
// earlier one refuses. The returned pointer leads into the static table and stays valid.
std::optional<Match> Find(std::string_view key) {
  for (const Family& f : kFamilies) {
    std::optional<int32_t> record;
    if (MatchFrom(f.pattern, key, &record)) return Match{&f, record};
  }
  return std::nullopt;
}

std::string Check(const eng::PrefEntry& e, const RecordRule& records) {
  std::optional<Match> m = Find(e.key);
  if (!m) return "not a key this game saves";
  const Family& f = *m->family;
  const eng::PrefType want = StoreType(f.value);
  // Must come before the value tests, which read only the field of the expected type.
  if (e.type != want) return fmt::format("must be of type {}, not {}", TypeName(want), TypeName(e.type));
  double max = f.max;
  if (m->record && records) {
    std::optional<double> limit = records(f.records, *m->record);
    if (!limit) return fmt::format("names record {}, which the game's tables do not have", *m->record);
    // The rule can only narrow the range: with a row maximum of 5, a limit of 3 gives 3 and a
    // limit of 8 leaves 5.
    max = std::min(max, *limit);
  }
  // Both ends are allowed. NaN would pass, as it compares false with either end, so callers rule
  // it out first.
  auto inRange = [&](double v) -> std::string {
    if (v < f.min || v > max) return fmt::format("{} is out of range ({})", Number(v), RangeText(f, max));
    return "";
  };
  switch (f.value) {
    case Value::Int: {
      // A list replaces the range test altogether; the row's minimum and maximum are not looked
      // at.
      if (!f.oneOf.empty()) {
        for (int32_t allowed : f.oneOf)
          if (allowed == e.i) return "";
        std::string list;
        for (int32_t allowed : f.oneOf) list += (list.empty() ? "" : ", ") + std::to_string(allowed);
        return fmt::format("{} is not one of {}", e.i, list);
      }
      return inRange(e.i);
    }
    case Value::Float:
      if (!std::isfinite(e.f)) return "is not a finite number";
      return inRange(e.f);
    case Value::Double: {
      std::optional<double> v = StrictDouble(e.s);
      if (!v) return fmt::format("\"{}\" is not the text of a number", e.s);
      if (!std::isfinite(*v)) return fmt::format("\"{}\" is not a finite number", e.s);
      return inRange(*v);
    }
    case Value::Whole: {
      std::string_view t = e.s;
      // Allows one leading minus, so "-5" is reported as out of range and not as malformed.
      // "1E+17" is refused here though a Double accepts it. t[0] is read only once t is known not
      // to be empty.
      bool digits = !t.empty() && t.find_first_not_of("0123456789", t[0] == '-' ? 1 : 0) == std::string_view::npos &&
                    t != "-";
      std::optional<double> v = digits ? StrictDouble(t) : std::nullopt;
      if (!v) return fmt::format("\"{}\" is not the text of a whole number", e.s);
      return inRange(*v);
    }
    case Value::Long: {
      int64_t v = 0;
      // The extra search refuses blanks and tabs whatever the parser accepts.
      if (!LocalSave::TryParseLong(e.s, &v) || e.s.find_first_of(" \t") != std::string::npos)
        return fmt::format("\"{}\" is not the text of a whole number", e.s);
      // Doubles are exact up to 2^53, far above the OfflineDate limit of 253402300799, so the
      // conversion does not blur that limit.
      return inRange(static_cast<double>(v));
    }
    // Only the form is tested; the 0 and 0 in a Date row are not used as a range.
    case Value::Date: {
      int64_t t = 0;
      if (!eng::TryParseDateTime(e.s, t)) return fmt::format("\"{}\" is not a date and time", e.s);
      return "";
    }
  }
  return "";
}

}  // namespace SaveKeyIndex
