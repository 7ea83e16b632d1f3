#pragma once
// The index of every key the game saves: how each key is composed, what it holds and which values
// are sound. Importing a save checks every key of the file against it, and a test plays the game
// and checks every key the game wrote against it, so the list cannot drift from the real keys: a
// new saved key needs its line here.
//
// Patterns: literal text with placeholders
//   {w} world number 1..2            {f} floor index 0..9          {n} floor number 1..10
//   {s} mission slot 0..9            {r} a reference record's Index (its table decides which exist)
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace SaveKeyIndex {

// What a key's value is, beyond its store type.
enum class Value {
  Int,     // stored integer
  Float,   // stored 32-bit float
  Double,  // text of a double (money, diamonds, boost times, counters): finite, in range
  Long,    // text of a 64-bit integer (time stamps)
  Whole,   // text of a whole number written without exponent (mission progress and targets)
  Date,    // text of a date and time ("en-US" form)
};

// The reference table whose rows a {r} placeholder names.
enum class Records { None, Upgrade, CEO, Achievement, Mission };

struct Family {
  std::string_view pattern;
  Value value;
  double min;
  double max;
  std::string_view owner;
  Records records = Records::None;
  // When not empty: the only values allowed (enumerations with gaps).
  std::span<const int32_t> oneOf = {};
};

std::span<const Family> Families();

// The family a key belongs to, with the record index it names (when its pattern has {r}).
struct Match {
  const Family* family = nullptr;
  std::optional<int32_t> record;
};
std::optional<Match> Find(std::string_view key);

// For {r} keys: the largest value the named record allows, or nullopt when the record does not
// exist. Unset: any record index is accepted and only the family's range applies.
using RecordRule = std::function<std::optional<double>(Records, int32_t index)>;

// Checks one stored entry; returns the problem in plain words, or an empty string when it is sound.
std::string Check(const eng::PrefEntry& entry, const RecordRule& records = {});

// "int", "float" or "string".
const char* TypeName(eng::PrefType type);

// The store type each kind of value is kept as.
eng::PrefType StoreType(Value value);

}  // namespace SaveKeyIndex
