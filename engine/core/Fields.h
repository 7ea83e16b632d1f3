#pragma once
// Read-only view of a component's serialised fields (prefab JSON). Kept abstract so that engine and
// game headers never include the JSON library; engine/assets provides the implementation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Fields {
 public:
  virtual ~Fields() = default;
  virtual bool Has(std::string_view name) const = 0;
  virtual bool GetBool(std::string_view name, bool def) const = 0;
  virtual int64_t GetInt(std::string_view name, int64_t def) const = 0;
  virtual double GetDouble(std::string_view name, double def) const = 0;
  virtual std::string GetString(std::string_view name, const std::string& def) const = 0;
  // A vector is written as an array of numbers ([x, y] / [x, y, z] / [x, y, z, w]); missing entries read 0.
  virtual Vec4 GetVec(std::string_view name, const Vec4& def) const = 0;
  virtual std::vector<double> GetNumbers(std::string_view name) const = 0;
  virtual std::vector<std::string> GetStrings(std::string_view name) const = 0;
  // Nested object or array of objects, for structured fields.
  virtual std::unique_ptr<Fields> GetObject(std::string_view name) const = 0;
  virtual std::vector<std::unique_ptr<Fields>> GetObjects(std::string_view name) const = 0;
  // Names of the keys of this object, in file order.
  virtual std::vector<std::string> Keys() const = 0;

  float GetFloat(std::string_view name, float def) const { return static_cast<float>(GetDouble(name, def)); }
  Vec3 GetVec3(std::string_view name, const Vec3& def) const {
    Vec4 v = GetVec(name, Vec4(def, 0.f));
    return Vec3(v);
  }
  Vec2 GetVec2(std::string_view name, const Vec2& def) const {
    Vec4 v = GetVec(name, Vec4(def, 0.f, 0.f));
    return Vec2(v);
  }
};

}  // namespace eng
