#pragma once
// Recycled memory for the small objects a frame makes and drops by the dozen (routine frames and
// states, tweens, their callbacks): blocks of a few sizes, each freed block kept on a list for the
// next request of its size, so that a steady frame asks the heap for nothing. Larger requests go
// to the heap as usual. For the thread that runs the scene: each thread keeps lists of its own.
#include <cstddef>

namespace eng {

class SmallBlocks {
 public:
  static void* Allocate(std::size_t size);
  // size: as asked for when the block was allocated.
  static void Free(void* block, std::size_t size) noexcept;
};

// An allocator over SmallBlocks (std::allocate_shared, containers).
template <class T>
struct SmallBlockAllocator {
  using value_type = T;
  SmallBlockAllocator() = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(SmallBlocks::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { SmallBlocks::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SmallBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
