/*
 * Turns JSON into a Doc, a flat store in which values, characters, object members and array items
 * lie in shared buffers and refer to each other by index, and reads fields back out of it.
 * Doc::Parse runs FastReader first and, if that gives up, starts again with the library's reader;
 * both send the same events to a DocBuilder. Doc::From drives the same builder from a library
 * value already in memory. DocFields then answers lookups by id, and its rules have to match those
 * of JsonFields so that data reads the same through either view.
 */
#include "engine/assets/PrefabDoc.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/StdCompat.h"

namespace eng::detail {

// Builds a Doc from the JSON library's reader events, or from one of its values. The members of
// an object and the items of an array are gathered per open container and stored together when
// it closes, so that every container's entries lie side by side.
class DocBuilder {
 public:
  // Everything is appended to doc. Given an empty Doc, the root gets id 0, since a container's
  // value is created before those of its children.
  explicit DocBuilder(Doc& doc) : doc_(doc) {}

  // The reader's events (nlohmann's SAX interface).
  bool null() { return Attach(NewValue(Doc::Kind::Null)); }
  // As with the other events, returning true tells the reader to go on; false would stop the
  // parse.
  bool boolean(bool b) {
    Doc::Id v = NewValue(Doc::Kind::Bool);
    doc_.values_[v].b = b;
    return Attach(v);
  }
  bool number_integer(int64_t i) {
    Doc::Id v = NewValue(Doc::Kind::Int);
    doc_.values_[v].i = i;
    return Attach(v);
  }
  // Kept apart from Int so that numbers above the int64_t maximum survive unchanged.
  bool number_unsigned(uint64_t u) {
    Doc::Id v = NewValue(Doc::Kind::Uint);
    doc_.values_[v].u = u;
    return Attach(v);
  }
  bool number_float(double d, const std::string&) {
    Doc::Id v = NewValue(Doc::Kind::Float);
    doc_.values_[v].d = d;
    return Attach(v);
  }
  bool string(std::string& s) { return Attach(NewString(s)); }
  bool binary(Json::binary_t&) { return Attach(NewValue(Doc::Kind::Null)); }  // never in JSON text
  bool start_object(std::size_t) { return Open(Doc::Kind::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Doc::Kind::Array); }
  bool end_array() { return Close(); }
  // Only notes where the next value belongs; the Attach that follows makes the member. It needs an
  // open object, so depth_ is at least 1 here.
  bool key(std::string& k) {
    Frame& f = frames_[depth_ - 1];
    // A key given twice keeps its first place and takes the last value, as the library's reader does.
    f.replace = SIZE_MAX;
    // Scans the members gathered so far. For {"a":1,"b":2,"a":3} the second "a" finds index 0, so
    // the result is a=3, b=2, and the value 1 stays in values_ with nothing referring to it.
    for (size_t i = 0; i < f.members.size(); ++i)
      if (std::string_view(doc_.chars_.data() + f.members[i].keyOff, f.members[i].keyLen) == k) {
        f.replace = i;
        return true;
      }
    // Stored as an offset, not a pointer, because chars_ can move its memory as it grows.
    f.keyOff = static_cast<uint32_t>(doc_.chars_.size());
    f.keyLen = static_cast<uint32_t>(k.size());
    doc_.chars_ += k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }

  // A copy of a library value; returns its id.
  Doc::Id Copy(const Json& j) {
    // Replays the value as the events a reader would send, so a copied tree and a parsed one are
    // laid out by the same code.
    switch (j.type()) {
      case Json::value_t::object: {
        Open(Doc::Kind::Object);
        for (auto it = j.begin(); it != j.end(); ++it) {
          std::string k = it.key();
          key(k);
          Copy(it.value());
        }
        // The children were created after the container, so its id is no longer the last one in
        // values_. It is read from the frame while that is still the innermost one.
        Doc::Id self = frames_[depth_ - 1].self;
        Close();
        return self;
      }
      case Json::value_t::array: {
        Open(Doc::Kind::Array);
        for (const Json& e : j) Copy(e);
        Doc::Id self = frames_[depth_ - 1].self;
        Close();
        return self;
      }
      case Json::value_t::boolean: boolean(j.get<bool>()); break;
      case Json::value_t::number_integer: number_integer(j.get<int64_t>()); break;
      case Json::value_t::number_unsigned: number_unsigned(j.get<uint64_t>()); break;
      case Json::value_t::number_float: number_float(j.get<double>(), std::string()); break;
      case Json::value_t::string: {
        std::string s = j.get<std::string>();
        string(s);
        break;
      }
      // Null ends up here, and so do kinds that JSON text cannot hold, such as binary.
      default: null(); break;
    }
    // Only scalars reach this point, and each has just added exactly one value, so the last id is
    // theirs.
    return static_cast<Doc::Id>(doc_.values_.size() - 1);
  }

  std::string error;

 private:
  // One container that is still open. Objects fill members and arrays fill items; kind decides
  // which of the two Attach and Close use.
  struct Frame {
    Doc::Id self = 0;
    Doc::Kind kind = Doc::Kind::Object;
    std::vector<Doc::Entry> members;
    std::vector<Doc::Id> items;
    uint32_t keyOff = 0, keyLen = 0;
    // Index of the member whose value the next Attach overwrites; SIZE_MAX means that a new member
    // is added.
    size_t replace = SIZE_MAX;
  };

  Doc::Id NewValue(Doc::Kind kind) {
    doc_.values_.emplace_back();
    doc_.values_.back().kind = kind;
    return static_cast<Doc::Id>(doc_.values_.size() - 1);
  }
  Doc::Id NewString(std::string_view s) {
    Doc::Id v = NewValue(Doc::Kind::String);
    doc_.values_[v].off = static_cast<uint32_t>(doc_.chars_.size());
    doc_.values_[v].len = static_cast<uint32_t>(s.size());
    doc_.chars_ += s;
    return v;
  }
  // Links a value to the innermost open container. A container is linked when it opens, before it
  // has contents, which works because only its id is stored.
  bool Attach(Doc::Id v) {
    if (depth_ == 0) return true;  // the root
    Frame& f = frames_[depth_ - 1];
    if (f.kind == Doc::Kind::Array) {
      f.items.push_back(v);
    } else if (f.replace != SIZE_MAX) {
      f.members[f.replace].value = v;
      // The replacement holds for one value only.
      f.replace = SIZE_MAX;
    } else {
      f.members.push_back({f.keyOff, f.keyLen, v});
    }
    return true;
  }
  bool Open(Doc::Kind kind) {
    Doc::Id v = NewValue(kind);
    // Has to come before depth_ goes up, or the container would be entered into itself instead of
    // its parent.
    Attach(v);
    // Closed frames stay in the vector and are reused at the same depth, which keeps the capacity
    // of their lists. The reference below is taken after this growth, since emplace_back can move
    // the frames.
    if (frames_.size() == depth_) frames_.emplace_back();
    Frame& f = frames_[depth_++];
    f.self = v;
    f.kind = kind;
    f.members.clear();
    f.items.clear();
    f.replace = SIZE_MAX;
    return true;
  }
  // Inner containers close first and write their runs before the outer one. For [1,[2,3]] the ids
  // are 0 to 4 in order of appearance: the inner array stores items 3, 4 at offset 0, then the
  // outer one stores 1, 2 at offset 2.
  bool Close() {
    Frame& f = frames_[--depth_];
    Doc::Value& v = doc_.values_[f.self];
    if (f.kind == Doc::Kind::Object) {
      v.off = static_cast<uint32_t>(doc_.members_.size());
      v.len = static_cast<uint32_t>(f.members.size());
      doc_.members_.insert(doc_.members_.end(), f.members.begin(), f.members.end());
    } else {
      v.off = static_cast<uint32_t>(doc_.items_.size());
      v.len = static_cast<uint32_t>(f.items.size());
      doc_.items_.insert(doc_.items_.end(), f.items.begin(), f.items.end());
    }
    return true;
  }

  Doc& doc_;
  std::vector<Frame> frames_;
  size_t depth_ = 0;
};

namespace {

// A strict reader of well-formed JSON, several times faster than the library's: it accepts only
// what the library accepts and hands the same events to the builder. Anything it does not take
// (malformed text, or something rare such as very deep nesting) goes to the library's reader,
// which then gives the result or its own error text.
class FastReader {
 public:
  FastReader(std::string_view text, DocBuilder& out) : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

  // True only if the text is one value with nothing but white space after it. On false the builder
  // may hold half a document, so its Doc must be dropped.
  bool Read() {
    // The library passes over a byte order mark at the start.
    if (end_ - p_ >= 3 && static_cast<uint8_t>(p_[0]) == 0xEF && static_cast<uint8_t>(p_[1]) == 0xBB &&
        static_cast<uint8_t>(p_[2]) == 0xBF)
      p_ += 3;
    if (!Value(0)) return false;
    Space();
    return p_ == end_;
  }

 private:
  // Value, Object, Array and Elements call each other once per level, so this bounds the stack
  // used. Deeper text is refused here and left to the library.
  static constexpr int kMaxDepth = 256;

  void Space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Checks only the word itself. In "truex" the word passes, and the x is refused by the caller,
  // which expects a comma, a closing bracket or the end.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Value(int depth) {
    Space();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return String(false);
      case 't': return Literal("true") && out_.boolean(true);
      case 'f': return Literal("false") && out_.boolean(false);
      case 'n': return Literal("null") && out_.null();
      // Any other character is tried as a number, and Number refuses what does not start one.
      default: return Number();
    }
  }

  // The members of an object or the items of an array, up to the closing bracket.
  template <typename Element>
  bool Elements(int depth, char close, Element element) {
    if (depth > kMaxDepth) return false;
    ++p_;
    Space();
    // The empty container is accepted only here, before the loop. After a comma an element must
    // follow, so [1,] fails.
    if (p_ < end_ && *p_ == close) {
      ++p_;
      return true;
    }
    for (;;) {
      if (!element()) return false;
      Space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != close) return false;
      ++p_;
      return true;
    }
  }

  bool Object(int depth) {
    out_.start_object(0);
    return Elements(depth, '}',
                    [&] {
                      Space();
                      // Passing true sends the string as a key event, which the builder needs
                      // before the event of the member's value.
                      if (p_ == end_ || *p_ != '"' || !String(true)) return false;
                      Space();
                      if (p_ == end_ || *p_ != ':') return false;
                      ++p_;
                      return Value(depth);
                    }) &&
           out_.end_object();
  }

  bool Array(int depth) {
    out_.start_array(0);
    return Elements(depth, ']', [&] { return Value(depth); }) && out_.end_array();
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Moves p_ only after all four digits have proved valid.
  bool Hex4(uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return false;
      out = out * 16 + static_cast<uint32_t>(h);
    }
    p_ += 4;
    return true;
  }

  // Appends the code point to buf_ in one to four bytes: U+00E9 becomes 0xC3 0xA9. Surrogates must
  // be paired or refused before the call, as they are not checked here.
  void PutUtf8(uint32_t cp) {
    if (cp < 0x80) {
      buf_ += static_cast<char>(cp);
    } else if (cp < 0x800) {
      buf_ += static_cast<char>(0xC0 | (cp >> 6));
      buf_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      buf_ += static_cast<char>(0xE0 | (cp >> 12));
      buf_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      buf_ += static_cast<char>(0xF0 | (cp >> 18));
      buf_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      buf_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates).
  bool Utf8() {
    const auto b = [&](ptrdiff_t i) { return static_cast<uint8_t>(p_[i]); };
    const uint8_t c = b(0);
    int n;
    // Most lead bytes allow any continuation byte in second place. The exceptions narrow it: E0
    // and F0 shut out overlong forms, ED shuts out surrogates, and F4 stops at U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else return false;
    // Must precede the reads of the later bytes, which could otherwise run past the end of the
    // text.
    if (end_ - p_ < n) return false;
    if (b(1) < lo || b(1) > hi) return false;
    for (int i = 2; i < n; ++i)
      if (b(i) < 0x80 || b(i) > 0xBF) return false;
    buf_.append(p_, static_cast<size_t>(n));
    p_ += n;
    return true;
  }

  // Called with p_ on the opening quote. The decoded text is gathered in buf_, which the next
  // string overwrites; the builder copies it into chars_ during the event.
  bool String(bool isKey) {
    ++p_;
    buf_.clear();
    for (;;) {
      // Plain ASCII is skipped over first and appended in one go; only quotes, escapes, control
      // characters and multi-byte sequences need a closer look.
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<uint8_t>(*p_) >= 0x20 &&
             static_cast<uint8_t>(*p_) < 0x80)
        ++p_;
      buf_.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return false;
      const uint8_t c = static_cast<uint8_t>(*p_);
      if (c == '"') {
        ++p_;
        break;
      }
      // JSON requires control characters to be escaped, so a raw line break inside a string is
      // refused.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!Utf8()) return false;
        continue;
      }
      // A backslash escape.
      if (++p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"': buf_ += '"'; break;
        case '\\': buf_ += '\\'; break;
        case '/': buf_ += '/'; break;
        case 'b': buf_ += '\b'; break;
        case 'f': buf_ += '\f'; break;
        case 'n': buf_ += '\n'; break;
        case 'r': buf_ += '\r'; break;
        case 't': buf_ += '\t'; break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Joins the ten payload bits of each half: D83D and DE00 give 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(cp);
          break;
        }
        default: return false;
      }
    }
    return isKey ? out_.key(buf_) : out_.string(buf_);
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as an integer when it has neither fraction nor
  // exponent and fits (signed when negative, else unsigned), else as a double.
  bool Number() {
    const char* start = p_;
    bool neg = false;
    if (p_ < end_ && *p_ == '-') neg = true, ++p_;
    if (p_ == end_) return false;
    // A leading zero must stand alone. For 012 only the 0 is consumed, and the caller then refuses
    // the 1.
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    } else {
      return false;
    }
    bool isFloat = false;
    if (p_ < end_ && *p_ == '.') {
      isFloat = true;
      if (++p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    // A whole number that does not fit 64 bits falls through to the double below:
    // 18446744073709551615 is still a Uint, one more becomes a Float.
    if (!isFloat) {
      if (neg) {
        int64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out_.number_integer(v);
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) return out_.number_unsigned(v);
      }
    }
    double d = 0;
    auto r = FromChars(start, p_, d);  // the browser's library has no floating-point from_chars
    if (r.ptr != p_) return false;
    if (r.ec == std::errc::result_out_of_range) return false;  // the library's reader decides
    static const std::string unused;  // the builder keeps the value, not the token
    return out_.number_float(d, unused);
  }

  const char* p_;
  const char* end_;
  DocBuilder& out_;
  std::string buf_;
};

}  // namespace

// On success error is left untouched; on failure it gets the message of the library's reader,
// since FastReader has none of its own.
std::shared_ptr<const Doc> Doc::Parse(std::string_view text, std::string* error) {
  auto doc = std::make_shared<Doc>();
  // These sizes are estimates that save reallocations; both buffers still grow if the text needs
  // more.
  doc->values_.reserve(text.size() / 8);
  doc->chars_.reserve(text.size() / 3);
  {
    DocBuilder builder(*doc);
    if (FastReader(text, builder).Read()) return doc;
  }
  // The failed attempt may have left values and characters behind, so the second reader starts on
  // a fresh Doc. Reusing the first would shift the root away from id 0.
  doc = std::make_shared<Doc>();
  DocBuilder builder(*doc);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error) *error = builder.error;
    return nullptr;
  }
  return doc;
}

std::shared_ptr<const Doc> Doc::From(const Json& value) {
  auto doc = std::make_shared<Doc>();
  DocBuilder(*doc).Copy(value);
  return doc;
}

// Rebuilds the subtree under v recursively. Int and Uint are passed on as their own types, so
// signedness survives the round trip.
Json Doc::ToJson(Id v) const {
  switch (kind(v)) {
    case Kind::Null: return Json();
    case Kind::Bool: return Json(Bool(v));
    case Kind::Int: return Json(values_[v].i);
    case Kind::Uint: return Json(values_[v].u);
    case Kind::Float: return Json(values_[v].d);
    case Kind::String: return Json(std::string(Str(v)));
    case Kind::Array: {
      Json out = Json::array();
      for (size_t i = 0; i < Size(v); ++i) out.push_back(ToJson(Item(v, i)));
      return out;
    }
    case Kind::Object: {
      Json out = Json::object();
      // The builder leaves no key twice in an object, so each assignment adds one member, in the
      // Doc's order.
      for (size_t i = 0; i < Size(v); ++i) out[std::string(KeyAt(v, i))] = ToJson(ValueAt(v, i));
      return out;
    }
  }
  return Json();
}

// A linear scan over the object's run in members_, comparing lengths before characters. A value
// that is not an object gives kNone, just as a missing key does.
Doc::Id Doc::Find(Id object, std::string_view key) const {
  if (kind(object) != Kind::Object) return kNone;
  const Value& o = values_[object];
  for (uint32_t i = 0; i < o.len; ++i) {
    const Entry& m = members_[o.off + i];
    if (m.keyLen == key.size() && std::string_view(chars_.data() + m.keyOff, m.keyLen) == key) return m.value;
  }
  return kNone;
}

// ---------------------------------------------------------------- DocFields (as JsonFields reads)

bool DocFields::Has(std::string_view name) const { return Find(name) != Doc::kNone; }

bool DocFields::GetBool(std::string_view name, bool def) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return def;
  if (doc_->kind(v) == Doc::Kind::Bool) return doc_->Bool(v);
  if (doc_->IsNumber(v)) return doc_->Number<double>(v) != 0.0;
  if (doc_->kind(v) == Doc::Kind::String) {
    // Lower-cased in a copy, because the text in the Doc is shared and must not change. "TRUE"
    // thus reads as true, while "yes" or "1" falls back to def.
    std::string s(doc_->Str(v));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return def;
}

int64_t DocFields::GetInt(std::string_view name, int64_t def) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return def;
  // An unsigned number counts as an integer too (and converts as the library converts it).
  if (doc_->IsInteger(v)) return doc_->Number<int64_t>(v);
  if (doc_->kind(v) == Doc::Kind::Float) {
    // The fraction is cut off, so 2.9 gives 2 and -2.9 gives -2.
    double d = doc_->Number<double>(v);
    // Out-of-range or non-finite numbers cannot be an integer field.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return def;
    return static_cast<int64_t>(d);  // toward zero
  }
  return def;
}

// Integers are accepted too, but beyond 2^53 a double cannot hold each of them exactly.
double DocFields::GetDouble(std::string_view name, double def) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone || !doc_->IsNumber(v)) return def;
  return doc_->Number<double>(v);
}

std::string DocFields::GetString(std::string_view name, const std::string& def) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone || doc_->kind(v) != Doc::Kind::String) return def;
  return std::string(doc_->Str(v));
}

// Starts from zero, so def is used whole or not at all: [5] gives (5, 0, 0, 0). Items after the
// fourth are not looked at, whatever their type.
Vec4 DocFields::GetVec(std::string_view name, const Vec4& def) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return def;
  Vec4 out(0.f);
  if (doc_->kind(v) == Doc::Kind::Array) {
    for (size_t i = 0; i < doc_->Size(v) && i < 4; ++i) {
      Doc::Id e = doc_->Item(v, i);
      if (!doc_->IsNumber(e)) return def;
      out[static_cast<int>(i)] = doc_->Number<float>(e);
    }
    return out;
  }
  if (doc_->kind(v) == Doc::Kind::Object) {
    const char* keys[] = {"x", "y", "z", "w"};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      Doc::Id e = doc_->Find(v, keys[i]);
      if (e == Doc::kNone) continue;
      if (!doc_->IsNumber(e)) return def;
      out[i] = doc_->Number<float>(e);
      any = true;
    }
    // An object with none of the four keys counts as no vector and gives def, not zero.
    return any ? out : def;
  }
  return def;
}

std::vector<double> DocFields::GetNumbers(std::string_view name) const {
  std::vector<double> out;
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return out;
  if (doc_->IsNumber(v)) {
    out.push_back(doc_->Number<double>(v));
  } else if (doc_->kind(v) == Doc::Kind::Array) {
    for (size_t i = 0; i < doc_->Size(v); ++i)
      if (Doc::Id e = doc_->Item(v, i); doc_->IsNumber(e)) out.push_back(doc_->Number<double>(e));
  }
  return out;
}

// A single string reads as a list of one; items of other types are skipped without an error, and
// the rest keep their order.
std::vector<std::string> DocFields::GetStrings(std::string_view name) const {
  std::vector<std::string> out;
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return out;
  if (doc_->kind(v) == Doc::Kind::String) {
    out.emplace_back(doc_->Str(v));
  } else if (doc_->kind(v) == Doc::Kind::Array) {
    for (size_t i = 0; i < doc_->Size(v); ++i)
      if (Doc::Id e = doc_->Item(v, i); doc_->kind(e) == Doc::Kind::String) out.emplace_back(doc_->Str(e));
  }
  return out;
}

std::unique_ptr<Fields> DocFields::GetObject(std::string_view name) const {
  Doc::Id v = Find(name);
  if (v == Doc::kNone || doc_->kind(v) != Doc::Kind::Object) return nullptr;
  // The nested view uses the same doc_ with the member's id, so no subtree is rebuilt.
  return std::make_unique<DocFields>(doc_, v);
}

// Lets data give either one object or an array of them. A missing name, a wrong type and an empty
// array all give an empty list, so callers cannot tell them apart.
std::vector<std::unique_ptr<Fields>> DocFields::GetObjects(std::string_view name) const {
  std::vector<std::unique_ptr<Fields>> out;
  Doc::Id v = Find(name);
  if (v == Doc::kNone) return out;
  if (doc_->kind(v) == Doc::Kind::Object) {
    out.push_back(std::make_unique<DocFields>(doc_, v));
  } else if (doc_->kind(v) == Doc::Kind::Array) {
    for (size_t i = 0; i < doc_->Size(v); ++i)
      if (Doc::Id e = doc_->Item(v, i); doc_->kind(e) == Doc::Kind::Object)
        out.push_back(std::make_unique<DocFields>(doc_, e));
  }
  return out;
}

// A key repeated in the text is listed once, at its first place.
std::vector<std::string> DocFields::Keys() const {
  std::vector<std::string> out;
  if (doc_->kind(obj_) != Doc::Kind::Object) return out;
  for (size_t i = 0; i < doc_->Size(obj_); ++i) out.emplace_back(doc_->KeyAt(obj_, i));
  return out;
}

// The counterpart of the Json overload, with the same results: 5 gives (5, 5, 5), [1, 2] gives (1,
// 2, 0), and [] or four items fail. On false, out keeps its old value, because the components are
// gathered in v first.
bool ReadVec3(const Doc& doc, Doc::Id value, Vec3& out) {
  if (doc.IsNumber(value)) {
    out = Vec3(doc.Number<float>(value));
    return true;
  }
  if (doc.kind(value) == Doc::Kind::Array) {
    if (doc.Size(value) == 0 || doc.Size(value) > 3) return false;
    Vec3 v(0.f);
    for (size_t i = 0; i < doc.Size(value); ++i) {
      Doc::Id e = doc.Item(value, i);
      if (!doc.IsNumber(e)) return false;
      v[static_cast<int>(i)] = doc.Number<float>(e);
    }
    out = v;
    return true;
  }
  if (doc.kind(value) == Doc::Kind::Object) {
    Vec3 v(0.f);
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      Doc::Id e = doc.Find(value, keys[i]);
      if (e == Doc::kNone) continue;
      if (!doc.IsNumber(e)) return false;
      v[i] = doc.Number<float>(e);
    }
    out = v;
    return true;
  }
  return false;
}

}  // namespace eng::detail
