#pragma once
// Component types by name, so that prefabs can create them. Every layer registers the types its
// templates can carry in one function of its own (ComponentRegistry::Add<T>()), called at start-up;
// nothing registers itself from a static initialiser.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
template <class T>
const char* TypeNameOf();

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(std::string name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();

  // Registers T under its simple type name (T's header must be included: it names T's type).
  template <class T>
  static void Add() {
    Register(TypeNameOf<T>(), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
};

}  // namespace eng
