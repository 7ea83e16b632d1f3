#pragma once
// Component types by name, so that prefabs can create them. Register every type that a template
// can carry with REGISTER_COMPONENT(Type) in its .cpp.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(std::string name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

namespace detail {
struct ComponentRegistrar {
  ComponentRegistrar(std::string name, ComponentRegistry::Factory factory) {
    ComponentRegistry::Register(std::move(name), std::move(factory));
  }
};
}  // namespace detail

}  // namespace eng

#define FG_CONCAT_INNER(a, b) a##b
#define FG_CONCAT(a, b) FG_CONCAT_INNER(a, b)
// Registers T under its simple type name. Use at namespace scope in T's .cpp file.
#define REGISTER_COMPONENT(T)                                                            \
  static ::eng::detail::ComponentRegistrar FG_CONCAT(fg_component_registrar_, __LINE__)( \
      ::eng::TypeNameOf<T>(), []() -> std::unique_ptr<::eng::Component> { return std::make_unique<T>(); })
