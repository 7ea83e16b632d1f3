/*
 * Answers typed lookups by name over one JSON object, and builds such a view from text or from a
 * text resource. Lookups go through Find, so a missing name and a view without an object both end
 * in the caller's default or an empty result. Nested views share the parsed document with the view
 * they came from, so they can outlive it. LoadJsonFields only fetches the text and leaves parsing,
 * and the report of a failed parse, to ParseJsonFields.
 */
#include "engine/assets/JsonFields.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/assets/JsonInternal.h"
#include "engine/assets/Resources.h"

namespace eng {
namespace detail {

// A member whose value is JSON null still counts as found: Has says true for it, while the typed
// getters see no fitting type and return their default.
const Json* JsonFields::Find(std::string_view name) const {
  if (!obj_ || !obj_->is_object()) return nullptr;
  auto it = obj_->find(std::string(name));
  if (it == obj_->end()) return nullptr;
  return &*it;
}

bool JsonFields::Has(std::string_view name) const { return Find(name) != nullptr; }

bool JsonFields::GetBool(std::string_view name, bool def) const {
  const Json* v = Find(name);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return def;
}

int64_t JsonFields::GetInt(std::string_view name, int64_t def) const {
  const Json* v = Find(name);
  if (!v) return def;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_unsigned()) {
    uint64_t u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? def : static_cast<int64_t>(u);
  }
  if (v->is_number_float()) {
    // The limit 9.2e18 lies just inside the int64_t range (about 9.223e18), because casting a
    // double beyond that range is undefined behaviour.
    double d = v->get<double>();
    // Out-of-range or non-finite numbers cannot be an integer field.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return def;
    return static_cast<int64_t>(d);  // toward zero
  }
  return def;
}

double JsonFields::GetDouble(std::string_view name, double def) const {
  const Json* v = Find(name);
  if (!v || !v->is_number()) return def;
  return v->get<double>();
}

std::string JsonFields::GetString(std::string_view name, const std::string& def) const {
  const Json* v = Find(name);
  if (!v || !v->is_string()) return def;
  return v->get<std::string>();
}

// Components not given are 0, not those of def: [1, 2] gives (1, 2, 0, 0) and {"y": 2} gives (0,
// 2, 0, 0). One non-number among the components read rejects the whole value.
Vec4 JsonFields::GetVec(std::string_view name, const Vec4& def) const {
  const Json* v = Find(name);
  if (!v) return def;
  Vec4 out(0.f);
  if (v->is_array()) {
    for (size_t i = 0; i < v->size() && i < 4; ++i) {
      const Json& e = (*v)[i];
      if (!e.is_number()) return def;
      out[static_cast<int>(i)] = e.get<float>();
    }
    return out;
  }
  if (v->is_object()) {
    const char* keys[] = {"x", "y", "z", "w"};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      auto it = v->find(keys[i]);
      if (it == v->end()) continue;
      if (!it->is_number()) return def;
      out[i] = it->get<float>();
      any = true;
    }
    return any ? out : def;
  }
  return def;
}

// A lone number reads as a list of one. Other items are dropped, so positions can shift: [1, "a",
// 3] gives two numbers.
std::vector<double> JsonFields::GetNumbers(std::string_view name) const {
  std::vector<double> out;
  const Json* v = Find(name);
  if (!v) return out;
  if (v->is_number()) {
    out.push_back(v->get<double>());
  } else if (v->is_array()) {
    for (auto& e : *v)
      if (e.is_number()) out.push_back(e.get<double>());
  }
  return out;
}

std::vector<std::string> JsonFields::GetStrings(std::string_view name) const {
  std::vector<std::string> out;
  const Json* v = Find(name);
  if (!v) return out;
  if (v->is_string()) {
    out.push_back(v->get<std::string>());
  } else if (v->is_array()) {
    for (auto& e : *v)
      if (e.is_string()) out.push_back(e.get<std::string>());
  }
  return out;
}

std::unique_ptr<Fields> JsonFields::GetObject(std::string_view name) const {
  const Json* v = Find(name);
  if (!v || !v->is_object()) return nullptr;
  // Passing doc_ on keeps the tree that v points into alive for as long as the nested view exists.
  return std::make_unique<JsonFields>(doc_, v);
}

std::vector<std::unique_ptr<Fields>> JsonFields::GetObjects(std::string_view name) const {
  std::vector<std::unique_ptr<Fields>> out;
  const Json* v = Find(name);
  if (!v) return out;
  if (v->is_object()) {
    out.push_back(std::make_unique<JsonFields>(doc_, v));
  } else if (v->is_array()) {
    for (auto& e : *v)
      if (e.is_object()) out.push_back(std::make_unique<JsonFields>(doc_, &e));
  }
  return out;
}

std::vector<std::string> JsonFields::Keys() const {
  std::vector<std::string> out;
  if (!obj_ || !obj_->is_object()) return out;
  for (auto it = obj_->begin(); it != obj_->end(); ++it) out.push_back(it.key());
  return out;
}

// Works on a local vector, so out is unchanged when the result is false. Unlike GetVec, it spreads
// a single number over all components, refuses arrays that are empty or longer than three, and
// accepts an object without x, y or z as zero.
bool ReadVec3(const Json& value, Vec3& out) {
  if (value.is_number()) {
    out = Vec3(value.get<float>());
    return true;
  }
  if (value.is_array()) {
    if (value.empty() || value.size() > 3) return false;
    Vec3 v(0.f);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return false;
      v[static_cast<int>(i)] = value[i].get<float>();
    }
    out = v;
    return true;
  }
  if (value.is_object()) {
    Vec3 v(0.f);
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      auto it = value.find(keys[i]);
      if (it == value.end()) continue;
      if (!it->is_number()) return false;
      v[i] = it->get<float>();
    }
    out = v;
    return true;
  }
  return false;
}

}  // namespace detail

std::unique_ptr<Fields> ParseJsonFields(std::string_view text, std::string* error) {
  std::shared_ptr<detail::Json> doc;
  try {
    doc = std::make_shared<detail::Json>(detail::Json::parse(text));
  } catch (const std::exception& e) {
    if (error) *error = e.what();  // says where the text went wrong
    return nullptr;
  }
  if (!doc->is_object()) {
    if (error) *error = "the top level is not an object";
    return nullptr;
  }
  // Taken before the move below: arguments are evaluated in no fixed order, so doc.get() written
  // inside the call could run on an emptied pointer.
  const detail::Json* obj = doc.get();
  return std::make_unique<detail::JsonFields>(std::move(doc), obj);
}

std::unique_ptr<Fields> LoadJsonFields(std::string_view resourcePath, std::string* error) {
  auto asset = Resources::LoadText(resourcePath);
  if (!asset) {
    if (error) *error = "not found";
    return nullptr;
  }
  return ParseJsonFields(asset->text, error);
}

}  // namespace eng
