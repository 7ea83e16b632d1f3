#pragma once
// Private to the .cpp files of engine/assets: the JSON document type and a Fields view over one
// of its objects. Nothing outside engine/assets includes this header.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace eng::detail {

// Key order matters (Fields::Keys is in file order), hence the ordered flavour.
using Json = nlohmann::ordered_json;

class JsonFields : public Fields {
 public:
  // Views obj, which must live inside *doc (or be kept alive by the caller when doc is null).
  JsonFields(std::shared_ptr<const Json> doc, const Json* obj) : doc_(std::move(doc)), obj_(obj) {}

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
  const Json* Find(std::string_view name) const;
  std::shared_ptr<const Json> doc_;
  const Json* obj_;
};

// Reads a JSON vector ([x, y, z], a single number for all three, or {"x":..,"y":..,"z":..}).
bool ReadVec3(const Json& value, Vec3& out);

}  // namespace eng::detail
