#pragma once
// The exported save: a versioned JSON text with every stored key, its type and value, the format
// version, the game version and a checksum, one key a line:
//
//   {
//     "format": "floorguard-save",
//     "formatVersion": 1,
//     "gameVersion": "0.1.0",
//     "exportedAt": "2026-12-25 10:30:00 UTC",
//     "checksum": "fnv1a64:…",
//     "keys": [
//       {"key": "GAMELV", "type": "int", "value": 1},
//       {"key": "MONEY", "type": "string", "value": "1.23456789012346E+17"},
//       {"key": "Volume", "type": "float", "value": 0.8, "bits": "3f4ccccd"}
//     ]
//   }
//
// A float's "bits" (its IEEE pattern in hex) is what is read back, so floats return bit-exact; its
// "value" is there for people and must agree. The checksum covers the versions and every key,
// type and value, not the layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/SaveKeyIndex.h"
#include "engine/prefs/Prefs.h"

namespace SaveFile {

inline constexpr const char* kFormat = "floorguard-save";
inline constexpr int kFormatVersion = 1;

// The file text for `entries` (in the order given).
std::string Write(const std::vector<eng::PrefEntry>& entries, std::string_view gameVersion, int64_t exportedAt);

struct Parsed {
  int formatVersion = 0;
  std::string gameVersion;
  std::vector<eng::PrefEntry> entries;
  std::vector<int> lines;  // the line of each entry in the text (0 when not found)
};

// Reads a file's text: its shape, format, version, every entry and the checksum. On failure the
// problems go to *errors, each naming its line or key, and nullopt is returned.
std::optional<Parsed> Read(std::string_view text, std::vector<std::string>* errors);

// Checks every entry against the key index: known key, store type, value and range. Returns the
// problems, each naming its key and line; empty when every entry is sound.
std::vector<std::string> Validate(const Parsed& parsed, const SaveKeyIndex::RecordRule& records = {});

// The checksum text of a save ("fnv1a64:" and 16 hex digits).
std::string Checksum(int formatVersion, std::string_view gameVersion, const std::vector<eng::PrefEntry>& entries);

}  // namespace SaveFile
