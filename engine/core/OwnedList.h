#pragma once
// Taking one owned object out of the middle of a list of them (a node's children, the scene's
// roots), the ones after it moving down a place, in the list's order.
#include <cstring>
#include <memory>
#include <vector>

namespace eng {

template <class T>
std::unique_ptr<T> TakeAt(std::vector<std::unique_ptr<T>>& list, size_t index) {
  // A unique_ptr with the plain deleter is the bare pointer, so the tail moves down as bytes, in
  // one copy, instead of one move and one check for something to delete per element.
  static_assert(sizeof(std::unique_ptr<T>) == sizeof(T*));
  std::unique_ptr<T> taken = std::move(list[index]);
  const size_t after = list.size() - index - 1;
  void* slots = list.data();
  std::memmove(static_cast<T**>(slots) + index, static_cast<T**>(slots) + index + 1, after * sizeof(T*));
  // The last slot still holds the pointer now one place lower: emptied, it is dropped without a delete.
  std::memset(static_cast<void*>(&list.back()), 0, sizeof(T*));
  list.pop_back();
  return taken;
}

}  // namespace eng
