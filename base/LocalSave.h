#pragma once
// The game's thin static wrapper over the preference store (eng::Prefs). Every set is on disk when
// it returns; there is nothing to flush.
//
// Encodings every saver follows:
//   counts, levels, indexes, enum values  integer
//   booleans                              integer 1 / 0; read as true only when exactly 1
//   money, diamonds, boost times (double) string: 15-significant-digit general text ("1E+15" form);
//                                         missing reads "0", unparsable text reads 0
//   time stamps (64-bit seconds)          string: decimal digits; missing reads "0"
//
// Keys: a fixed word ("GAMELV"), base + world ("TEMPMONEY" + 1 = TEMPMONEY1), base + floor + world
// ("ROADLV" + 0 + 1 = ROADLV01; floor 10 of world 1 = ROADLV101), base + record index ("CEOLv_" + 3)
// or a pattern with the record index ("{0}_UpgradeLv" with 7 = 7_UpgradeLv). Numbers are plain
// decimal, no padding. Worlds are one digit, so floor and world never run together ambiguously.
// A class keeps the base in a field with a trailing underscore (ROADLV_) and the composed key in
// the field without it (ROADLV), composed once when it loads its data.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/SendType.h"
#include "engine/text/EnumText.h"

// Key text of an enumeration value: its member name (found next to the enum), or its number.
inline std::string EnumName(SendType type) { return SendTypeName(type); }

class LocalSave {
 public:
  LocalSave() = delete;

  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static void SetInt(std::string_view key, int32_t value);
  // GetInt read into lo...hi: a stored value outside (a damaged or edited save) reads as the nearest
  // end, with a warning; the stored value is left as it is until the owner writes it.
  static int32_t GetIntInRange(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi);
  // The same with the key taken from the text form of a value: an enum gives its member name
  // (GetInt(SendType::MoneyChange, 5) reads "MoneyChange"), an integer its decimal text.
  template <class T>
  requires(std::is_enum_v<T> || std::is_integral_v<T>) static int32_t GetInt(T obj, int32_t defaultValue) {
    return GetInt(std::string_view(KeyText(obj)), defaultValue);
  }
  template <class T>
  requires(std::is_enum_v<T> || std::is_integral_v<T>) static void SetInt(T obj, int32_t value) {
    SetInt(std::string_view(KeyText(obj)), value);
  }

  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, const std::string& defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  // Reads the integer with default 1 or 0; true only when it is exactly 1.
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);
  static void DeleteAll();

  // Doubles saved as text (money, diamonds, boost times): a missing key reads the text "0",
  // unparsable text reads 0.
  static double GetDouble(std::string_view key);
  static void SetDouble(std::string_view key, double value);
  // 64-bit time stamps saved as decimal text; missing or not a decimal integer gives defaultValue.
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
  static void SetLong(std::string_view key, int64_t value);

  // The saved text of a double: general format, at most 15 significant digits, exponent notation
  // below 1E-04 and from 1E+15 up ("1.23456789012346E+17", "1E-05"), "." separator.
  static std::string DoubleToText(double value);
  // The lenient read of that text: optional white space and sign, digits with one ".", optional
  // exponent; anything else gives 0. A value beyond the double range reads as the largest double
  // of its sign; a non-finite result ("Infinity", "NaN", which the writer produces for those
  // values) reads 0, so no stored text makes a balance infinite or not a number.
  static double TextToDouble(std::string_view text);
  // Integer text: optional white space and sign, decimal digits only; false when it does not parse.
  static bool TryParseLong(std::string_view text, int64_t* out);

  // Key composition.
  static std::string WorldKey(std::string_view base, int world);          // TEMPMONEY1
  static std::string FloorKey(std::string_view base, int bh, int world);  // ROADLV01, WALLCDT32
  static std::string RecordKey(std::string_view base, int index);         // CEOLv_3
  static std::string FormatKey(std::string_view pattern, int index);      // {0}_UpgradeLv -> 7_UpgradeLv

 private:
  // An enumeration value keys on its member name, whichever of the game's two name tables the
  // enumeration keeps (its EnumNames table next to it, or the reference data's EnumName); a value
  // with no member gives its number. An enumeration without names does not compile here, so that
  // no key is ever a bare number by oversight.
  template <class T>
  static std::string KeyText(T obj) {
    if constexpr (std::is_enum_v<T>) {
      if constexpr (eng::NamedEnum<T>)
        return eng::EnumToText(obj);
      else if constexpr (requires {
                           { EnumName(obj) } -> std::convertible_to<std::string>;
                         })
        return std::string(EnumName(obj));
      else
        static_assert(sizeof(T) == 0, "an enumeration used as a key needs member names (EnumNames next to it)");
    } else {
      return std::to_string(obj);
    }
  }
};

// Every saved key family, with its composition and sound values, is in SaveKeyIndex.h; a test
// plays the game and checks every key it wrote against that index, so the list cannot drift. The
// owners spell their own keys, in the key fields their classes keep.
