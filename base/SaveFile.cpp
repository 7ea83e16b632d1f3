/*
 * Turns a list of stored entries into the text of an exported save, and such a text back into
 * entries. Write lays the text out by hand so that an entry takes one line, while Read parses it
 * with nlohmann::json and rebuilds typed entries. Both compute the checksum from the entries
 * themselves, so content is compared and not spelling. Read settles only the form of a file;
 * whether its keys and values mean anything to the game is left to Validate, which works on Read's
 * result. Nothing is kept between calls.
 */
#include "base/SaveFile.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/StdCompat.h"

namespace SaveFile {
namespace {

using json = nlohmann::json;

// Zero-padded because Read takes exactly eight digits: 1.0f gives 3f800000 and 0.0f gives
// 00000000.
std::string Bits(float f) { return fmt::format("{:08x}", eng::BitCast<uint32_t>(f)); }

std::string UtcText(int64_t utc) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

// 1-based line of byte offset `at`.
int LineAt(std::string_view text, size_t at) {
  int line = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// The line of each entry, found by its key text in order (files we wrote have one a line).
std::vector<int> EntryLines(std::string_view text, const json& keys) {
  std::vector<int> lines;
  // The search starts at the list, so a header text that equals a key is not taken for its entry.
  size_t from = text.find("\"keys\"");
  if (from == std::string_view::npos) from = 0;
  for (const json& e : keys) {
    int line = 0;
    if (e.is_object() && e.contains("key") && e["key"].is_string()) {
      std::string needle = json(e["key"]).dump();
      size_t at = text.find(needle, from);
      if (at != std::string_view::npos) {
        line = LineAt(text, at);
        // Going on behind the match lets a repeated key find its second entry instead of the first
        // one again.
        from = at + needle.size();
      }
    }
    // Pushed for malformed entries too, because Read looks lines up by an entry's index in the
    // list.
    lines.push_back(line);
  }
  return lines;
}

// When the line is 0, the entry's place in the list is given instead, counted from 1: index 0
// becomes "entry 1".
std::string Where(int index, int line, const std::string& key) {
  std::string at = line > 0 ? fmt::format("line {}", line) : fmt::format("entry {}", index + 1);
  return key.empty() ? at : fmt::format("{}, key \"{}\"", at, key);
}

uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  // Taken as unsigned char: a signed byte above 0x7f would be sign-extended and change the upper
  // bits of the hash as well.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

// Hashes the compact dump of a nested array such as [1,"0.1.0",["GAMELV","int","1"]]. The order of
// the entries counts. Changing this form or a type name makes files that were already exported
// fail in Read.
std::string Checksum(int formatVersion, std::string_view gameVersion, const std::vector<eng::PrefEntry>& entries) {
  // A canonical form: independent of spacing, key order within an entry and number spelling.
  json canon = json::array({formatVersion, std::string(gameVersion)});
  for (const eng::PrefEntry& e : entries) {
    std::string value;
    switch (e.type) {
      case eng::PrefType::Int: value = std::to_string(e.i); break;
      case eng::PrefType::Float: value = Bits(e.f); break;
      case eng::PrefType::String: value = e.s; break;
    }
    canon.push_back(json::array({e.key, SaveKeyIndex::TypeName(e.type), value}));
  }
  // Bytes that are not UTF-8 become U+FFFD here instead of making dump() throw. Write puts the
  // same replacement into the file, so the sum computed from the text read back still agrees.
  return fmt::format("fnv1a64:{:016x}", Fnv1a64(canon.dump(-1, ' ', false, json::error_handler_t::replace)));
}

std::string Write(const std::vector<eng::PrefEntry>& entries, std::string_view gameVersion, int64_t exportedAt) {
  // Quotes and escapes a text. A line break inside a value comes out as an escape, which keeps the
  // entry on one line.
  auto str = [](std::string_view s) { return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace); };
  std::string out = "{\n";
  out += fmt::format("  \"format\": {},\n", str(kFormat));
  out += fmt::format("  \"formatVersion\": {},\n", kFormatVersion);
  out += fmt::format("  \"gameVersion\": {},\n", str(gameVersion));
  out += fmt::format("  \"exportedAt\": {},\n", str(UtcText(exportedAt)));
  out += fmt::format("  \"checksum\": {},\n", str(Checksum(kFormatVersion, gameVersion, entries)));
  out += "  \"keys\": [";
  for (size_t i = 0; i < entries.size(); ++i) {
    const eng::PrefEntry& e = entries[i];
    out += i == 0 ? "\n" : ",\n";
    out += fmt::format("    {{\"key\": {}, \"type\": \"{}\", \"value\": ", str(e.key), SaveKeyIndex::TypeName(e.type));
    switch (e.type) {
      case eng::PrefType::Int: out += std::to_string(e.i) + "}"; break;
      case eng::PrefType::Float:
        // The float's exact value as a double, so that it reads back equal; JSON has no NaN or infinity.
        out += std::isfinite(e.f) ? fmt::format("{}", static_cast<double>(e.f)) : std::string("null");
        // Written for non-finite floats too, where the bits alone carry the number: infinity gives
        // null and 7f800000.
        out += fmt::format(", \"bits\": \"{}\"}}", Bits(e.f));
        break;
      case eng::PrefType::String: out += str(e.s) + "}"; break;
    }
  }
  out += entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

// Problems in the file's frame end the reading at once, while those in entries are collected so
// that one pass reports them all. *errors must be empty on entry, since the test after the loop
// takes any text in it for a failed entry.
std::optional<Parsed> Read(std::string_view text, std::vector<std::string>* errors) {
  auto fail = [&](std::string why) -> std::optional<Parsed> {
    errors->push_back(std::move(why));
    return std::nullopt;
  };
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    size_t at = what.find("parse error");
    what = at == std::string::npos ? what : what.substr(at + std::string("parse error").size());
    if (what.starts_with(" at ")) what = what.substr(4);
    // e.byte counts the bytes read, so an error at the last byte or past it is reported as a
    // cut-off file. An empty text ends here too.
    if (e.byte >= text.size())
      return fail("the file ends early: it is truncated or incomplete (" + what + ")");
    return fail("not valid JSON: " + what);
  }
  if (!doc.is_object()) return fail("not a Floorguard save: the file is not a JSON object");
  if (!doc.contains("format") || doc["format"] != kFormat)
    return fail(fmt::format("not a Floorguard save: \"format\" must be \"{}\"", kFormat));

  Parsed p;
  // A missing field reads as null and fails the number test. value() returns a copy, which the
  // const reference keeps alive.
  const json& version = doc.value("formatVersion", json());
  if (!version.is_number_integer() || version.get<int64_t>() < 1)
    return fail("\"formatVersion\" must be a whole number from 1 up");
  if (version.get<int64_t>() > kFormatVersion)
    return fail(fmt::format("format version {} is newer than this game reads (up to {}): update the game to import it",
                            version.get<int64_t>(), kFormatVersion));
  p.formatVersion = version.get<int>();
  if (!doc.contains("gameVersion") || !doc["gameVersion"].is_string())
    return fail("\"gameVersion\" is missing or not a text");
  p.gameVersion = doc["gameVersion"].get<std::string>();
  if (!doc.contains("checksum") || !doc["checksum"].is_string()) return fail("\"checksum\" is missing or not a text");
  if (!doc.contains("keys") || !doc["keys"].is_array()) return fail("\"keys\" is missing or not a list");

  const json& keys = doc["keys"];
  p.lines = EntryLines(text, keys);
  std::set<std::string> seen;
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& e = keys[i];
    const int line = p.lines[i];
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty()) {
      errors->push_back(Where(static_cast<int>(i), line, "") + ": an entry needs a \"key\" text");
      continue;
    }
    eng::PrefEntry out;
    out.key = e["key"].get<std::string>();
    const std::string where = Where(static_cast<int>(i), line, out.key);
    if (!seen.insert(out.key).second) {
      errors->push_back(where + ": the key appears twice");
      continue;
    }
    // A missing type, or one that is not a text, becomes "" and so ends in the last branch below.
    const std::string type = e.value("type", json()).is_string() ? e["type"].get<std::string>() : "";
    // Null can mean a missing value or a written null. The contains() test tells them apart,
    // because null is valid for a NaN or infinite float.
    const json& value = e.value("value", json());
    if (!e.contains("value")) {
      errors->push_back(where + ": the entry has no \"value\"");
      continue;
    }
    if (type == "int") {
      out.type = eng::PrefType::Int;
      if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
          value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        errors->push_back(where + ": an int value must be a whole number from -2147483648 to 2147483647, got " +
                          value.dump());
        continue;
      }
      out.i = static_cast<int32_t>(value.get<int64_t>());
    } else if (type == "float") {
      out.type = eng::PrefType::Float;
      const json& bits = e.value("bits", json());
      std::string b = bits.is_string() ? bits.get<std::string>() : "";
      // Exactly eight hex digits also rule out the signs, blanks and "0x" that stoul would accept,
      // and keep the result within 32 bits.
      if (b.size() != 8 || b.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        errors->push_back(where + ": a float needs \"bits\", its pattern as 8 hex digits");
        continue;
      }
      out.f = eng::BitCast<float>(static_cast<uint32_t>(std::stoul(b, nullptr, 16)));
      // is_number() admits integers, since a whole float may be written without a fraction: bits
      // 3f800000 agree with the value 1.
      bool agrees = std::isfinite(out.f) ? (value.is_number() && value.get<double>() == static_cast<double>(out.f))
                                         : value.is_null();
      if (!agrees) {
        errors->push_back(fmt::format("{}: the value {} and the bits {} are not the same float", where, value.dump(), b));
        continue;
      }
    } else if (type == "string") {
      out.type = eng::PrefType::String;
      if (!value.is_string()) {
        errors->push_back(where + ": a string value must be a JSON text, got " + value.dump());
        continue;
      }
      out.s = value.get<std::string>();
    } else {
      errors->push_back(where + ": \"type\" must be \"int\", \"float\" or \"string\"");
      continue;
    }
    p.entries.push_back(std::move(out));
  }
  // Past this point no entry was skipped, so lines[i] belongs to entries[i], which Validate relies
  // on, and the checksum covers the whole list.
  if (!errors->empty()) return std::nullopt;
  if (doc["checksum"].get<std::string>() != Checksum(p.formatVersion, p.gameVersion, p.entries))
    return fail("the checksum does not match: the file was changed or damaged after it was exported");
  return p;
}

std::vector<std::string> Validate(const Parsed& parsed, const SaveKeyIndex::RecordRule& records) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < parsed.entries.size(); ++i) {
    std::string why = SaveKeyIndex::Check(parsed.entries[i], records);
    if (why.empty()) continue;
    // A Parsed that was not filled by Read may have fewer lines than entries; 0 makes Where name
    // the entry's place.
    int line = i < parsed.lines.size() ? parsed.lines[i] : 0;
    problems.push_back(Where(static_cast<int>(i), line, parsed.entries[i].key) + ": " + why);
  }
  return problems;
}

}  // namespace SaveFile
