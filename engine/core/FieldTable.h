#pragma once
// A table of named settings of a type: each entry names a field of a prefab or config and the
// member it sets, so that every setting's name is written once. Reading leaves a member that the
// fields do not name at its current value, exactly as Fields' getters with the member as default.
//   static const eng::FieldTable<Tuning> kTable = {{"speed", &Tuning::speed}, {"name", &Tuning::name}};
//   kTable.Read(fields, tuning);
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Fields.h"

namespace eng {

template <class T>
class FieldTable {
 public:
  using Member = std::variant<int T::*, float T::*, double T::*, bool T::*, std::string T::*>;
  struct Entry {
    const char* name;
    Member member;
  };

  FieldTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  void Read(const Fields& f, T& target) const {
    for (const Entry& e : entries_) std::visit([&](auto member) { ReadOne(f, e.name, target.*member); }, e.member);
  }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static void ReadOne(const Fields& f, const char* name, int& v) { v = static_cast<int>(f.GetInt(name, v)); }
  static void ReadOne(const Fields& f, const char* name, float& v) { v = f.GetFloat(name, v); }
  static void ReadOne(const Fields& f, const char* name, double& v) { v = f.GetDouble(name, v); }
  static void ReadOne(const Fields& f, const char* name, bool& v) { v = f.GetBool(name, v); }
  static void ReadOne(const Fields& f, const char* name, std::string& v) { v = f.GetString(name, v); }

  std::vector<Entry> entries_;
};

}  // namespace eng
