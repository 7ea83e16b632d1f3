#include "battle/BattleLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/text/NumText.h"
#include "frame/Singleton.h"
#include "sdk/SDKBundle.h"

namespace BattleLinks {

namespace {

bool s_registered = false;
eng::Weak<eng::Node> s_poolRoot;

eng::Node* PoolRoot() {
  if (!s_poolRoot.get()) {
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    eng::Node* root = scene->CreateNode("Pool");
    s_poolRoot.reset(root);
  }
  return s_poolRoot.get();
}

// Config files as fields, the way prefab fields read.
class JsonConfigFields final : public eng::Fields {
 public:
  explicit JsonConfigFields(nlohmann::json j) : j_(std::move(j)) {}

  bool Has(std::string_view name) const override { return Find(name) != nullptr; }
  bool GetBool(std::string_view name, bool def) const override {
    const auto* v = Find(name);
    return v && v->is_boolean() ? v->get<bool>() : def;
  }
  int64_t GetInt(std::string_view name, int64_t def) const override {
    const auto* v = Find(name);
    if (!v || !v->is_number()) return def;
    return v->is_number_integer() ? v->get<int64_t>() : static_cast<int64_t>(v->get<double>());
  }
  double GetDouble(std::string_view name, double def) const override {
    const auto* v = Find(name);
    return v && v->is_number() ? v->get<double>() : def;
  }
  std::string GetString(std::string_view name, const std::string& def) const override {
    const auto* v = Find(name);
    return v && v->is_string() ? v->get<std::string>() : def;
  }
  eng::Vec4 GetVec(std::string_view name, const eng::Vec4& def) const override {
    const auto* v = Find(name);
    if (!v || !v->is_array()) return def;
    eng::Vec4 out(0.f);
    for (size_t i = 0; i < 4 && i < v->size(); ++i)
      if ((*v)[i].is_number()) out[static_cast<int>(i)] = (*v)[i].get<float>();
    return out;
  }
  std::vector<double> GetNumbers(std::string_view name) const override {
    std::vector<double> out;
    const auto* v = Find(name);
    if (v && v->is_array())
      for (const auto& e : *v)
        if (e.is_number()) out.push_back(e.get<double>());
    return out;
  }
  std::vector<std::string> GetStrings(std::string_view name) const override {
    std::vector<std::string> out;
    const auto* v = Find(name);
    if (v && v->is_array())
      for (const auto& e : *v)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
  }
  std::unique_ptr<eng::Fields> GetObject(std::string_view name) const override {
    const auto* v = Find(name);
    if (!v || !v->is_object()) return nullptr;
    return std::make_unique<JsonConfigFields>(*v);
  }
  std::vector<std::unique_ptr<eng::Fields>> GetObjects(std::string_view name) const override {
    std::vector<std::unique_ptr<eng::Fields>> out;
    const auto* v = Find(name);
    if (v && v->is_array())
      for (const auto& e : *v)
        if (e.is_object()) out.push_back(std::make_unique<JsonConfigFields>(e));
    return out;
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> out;
    for (auto it = j_.begin(); it != j_.end(); ++it) out.push_back(it.key());
    return out;
  }

 private:
  const nlohmann::json* Find(std::string_view name) const {
    auto it = j_.find(std::string(name));
    return it == j_.end() ? nullptr : &*it;
  }
  nlohmann::json j_;
};

}  // namespace

Interim& interim() {
  static Interim state;
  if (!s_registered) {
    s_registered = true;
    SingletonRegistry::AddReset([] {
      ResetInterim();
      s_registered = false;
    });
  }
  return state;
}

void ResetInterim() {
  interim() = Interim{};
  s_poolRoot.reset();
}

float CEOAddition(CEOSkillType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? interim().ceoAddition[i] : 0.f;
}

float UpgradeProfit(ProfitType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? interim().upgradeProfit[i] : 0.f;
}

bool BoostOpen() { return interim().boostOpen; }
bool DoubleIncome() { return interim().doubleIncome; }
void BoostsSetEndData() { ++interim().endDataCalls; }

std::vector<float> ProductSpeeds() { return interim().productSpeeds; }

std::string ACNum(double num) { return eng::ToText(num); }

void TrackCustomEvent(const std::string& name) { SDKBundle::TrackCustomEvent(name); }

void OpenNewFloorWindow(int bh) { interim().newFloorWindows.push_back(bh); }

void ChangeNewFloor(bool show) { interim().newFloorOffers.push_back(show); }

eng::Node* PoolGet(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos) {
  const std::string cloneName = moldName + "(Clone)";
  eng::Node* obj = nullptr;
  auto& list = interim().pooled[cloneName];
  while (!list.empty() && !obj) {
    obj = list.front();
    list.erase(list.begin());
  }
  if (obj) {
    obj->SetParent(parent, true);
  } else {
    auto it = interim().templates.find(moldName);
    if (it == interim().templates.end()) {
      eng::Log::Error("Failed Load_UIMold from Mold/" + (path.empty() ? moldName : path + "/" + moldName));
      return nullptr;
    }
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    obj = scene->Instantiate(*it->second, parent);
  }
  obj->SetName(cloneName);
  if (isResetPos) {
    obj->SetLocalPosition(eng::Vec3(0.f));
    obj->SetLocalEulerAngles(eng::Vec3(0.f));
  }
  obj->SetActive(true);
  return obj;
}

void PoolRecycle(eng::Node* obj) {
  if (!obj) return;
  interim().pooled[obj->name()].push_back(obj);
  obj->SetParent(PoolRoot(), true);
  obj->SetActive(false);
}

void SetLabel(eng::Node* node, const std::string& text) {
  if (node) interim().labels[node] = text;
}

eng::Vec2 PointerPosition(const Box& event) {
  if (const auto* v = event.Ptr<eng::Vec2>()) return *v;
  if (const auto* v = event.Ptr<eng::Vec3>()) return eng::Vec2(*v);
  return eng::Vec2(0.f);
}

std::unique_ptr<eng::Fields> ParseConfigFields(std::string_view text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  if (!j.is_object()) {
    if (error) *error = "the top level is not an object";
    return nullptr;
  }
  return std::make_unique<JsonConfigFields>(std::move(j));
}

}  // namespace BattleLinks
