#include "engine/core/SmallBlocks.h"

#include <new>

namespace eng {

namespace {

constexpr std::size_t kStep = 16;  // the heap's own alignment: every block keeps it
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Kept for the life of the thread (the blocks on it are never given back to the heap).
thread_local constinit FreeBlock* t_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

}  // namespace

void* SmallBlocks::Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  if (FreeBlock* b = t_free[c]) {
    t_free[c] = b->next;
    return b;
  }
  return ::operator new((c + 1) * kStep);
}

void SmallBlocks::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  const std::size_t c = ClassOf(size);
  b->next = t_free[c];
  t_free[c] = b;
}

}  // namespace eng
