#pragma once
// Private to the .cpp files of engine/assets: the compact form prefabs are loaded into.
//
// A Doc is one JSON text parsed into flat arrays (values, object members, array items, one
// character buffer), read-only once built: far cheaper to build, keep and look up in than a tree
// of JSON library nodes, and shared by every template whose fields it holds. DocFields is the
// component's Fields view over one object of it; it reads exactly as JsonFields does.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonInternal.h"
#include "engine/core/Fields.h"

namespace eng::detail {

class Doc {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Uint, Float, String, Array, Object };
  using Id = uint32_t;  // a value of the document; the root is 0
  static constexpr Id kNone = 0xffffffffu;

  // Parses JSON text with the JSON library's own reader (the same grammar and error texts);
  // nullptr with the reader's message in *error when the text is not JSON.
  static std::shared_ptr<const Doc> Parse(std::string_view text, std::string* error);
  // A document holding a copy of a JSON library value (its root is that value).
  static std::shared_ptr<const Doc> From(const Json& value);
  // The value as a JSON library value again.
  Json ToJson(Id v) const;

  Id root() const { return 0; }
  Kind kind(Id v) const { return values_[v].kind; }
  bool IsNumber(Id v) const { return kind(v) == Kind::Int || kind(v) == Kind::Uint || kind(v) == Kind::Float; }
  bool IsInteger(Id v) const { return kind(v) == Kind::Int || kind(v) == Kind::Uint; }
  bool Bool(Id v) const { return values_[v].b; }
  // A number converted as the JSON library's get<T>() converts it.
  template <typename T>
  T Number(Id v) const {
    const Value& x = values_[v];
    return x.kind == Kind::Int ? static_cast<T>(x.i) : x.kind == Kind::Uint ? static_cast<T>(x.u) : static_cast<T>(x.d);
  }
  std::string_view Str(Id v) const { return {chars_.data() + values_[v].off, values_[v].len}; }
  // Items of an array or members of an object.
  size_t Size(Id v) const { return values_[v].kind == Kind::Array || values_[v].kind == Kind::Object ? values_[v].len : 0; }
  Id Item(Id array, size_t i) const { return items_[values_[array].off + i]; }
  std::string_view KeyAt(Id object, size_t i) const {
    const Entry& m = members_[values_[object].off + i];
    return {chars_.data() + m.keyOff, m.keyLen};
  }
  Id ValueAt(Id object, size_t i) const { return members_[values_[object].off + i].value; }
  // The value of key in an object; kNone when v is no object or has no such key.
  Id Find(Id object, std::string_view key) const;

 private:
  struct Value {
    Kind kind = Kind::Null;
    bool b = false;
    uint32_t off = 0, len = 0;  // text: chars_; array: items_; object: members_
    union {
      int64_t i;
      uint64_t u;
      double d;
    };
    Value() : i(0) {}
  };
  struct Entry {  // a member of an object
    uint32_t keyOff, keyLen;
    Id value;
  };
  friend class DocBuilder;
  std::vector<Value> values_;
  std::vector<Entry> members_;
  std::vector<Id> items_;
  std::string chars_;
};

// A Fields view over one object of a shared document.
class DocFields : public Fields {
 public:
  DocFields(std::shared_ptr<const Doc> doc, Doc::Id obj) : doc_(std::move(doc)), obj_(obj) {}

  bool Has(std::string_view name) const override;
  bool GetBool(std::string_view name, bool def) const override;
  int64_t GetInt(std::string_view name, int64_t def) const override;
  double GetDouble(std::string_view name, double def) const override;
  std::string GetString(std::string_view name, const std::string& def) const override;
  Vec4 GetVec(std::string_view name, const Vec4& def) const override;
  std::vector<double> GetNumbers(std::string_view name) const override;
  std::vector<std::string> GetStrings(std::string_view name) const override;
  std::unique_ptr<Fields> GetObject(std::string_view name) const override;
  std::vector<std::unique_ptr<Fields>> GetObjects(std::string_view name) const override;
  std::vector<std::string> Keys() const override;

 private:
  Doc::Id Find(std::string_view name) const { return doc_->Find(obj_, name); }
  std::shared_ptr<const Doc> doc_;
  Doc::Id obj_;
};

// Reads a vector ([x, y, z], one number for all three, or {"x":..,"y":..,"z":..}) as ReadVec3 does.
bool ReadVec3(const Doc& doc, Doc::Id value, Vec3& out);

}  // namespace eng::detail
