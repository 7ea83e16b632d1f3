/*
 * Erases the type of a callable behind one pointer to a static table of three functions: call,
 * move and destroy. One table serves callables built in the buffer, the other those built in a
 * separate block whose address is kept in the buffer. A null table pointer is the empty state, so
 * construction sets it last and moving or resetting clears it.
 */
#pragma once
// A callable held by value, like std::function but move-only and with room for a larger capture
// (N bytes) inside it: a callback of a few pointers and a vector or two costs no allocation. A
// larger callable goes to SmallBlocks. An empty std::function or null function pointer makes an
// empty InlineFunction.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/SmallBlocks.h"

namespace eng {

template <class Signature, std::size_t N = 48>
class InlineFunction;

template <class R, class... A, std::size_t N>
class InlineFunction<R(A...), N> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
  InlineFunction(F&& f) {
    // Whatever converts to bool is tested first, so an empty InlineFunction of another size also
    // gives an empty one, not a wrapper that looks callable and holds nothing.
    if constexpr (requires { static_cast<bool>(f); })
      if (!static_cast<bool>(f)) return;
    // With N = 48 and 8-byte pointers, a lambda that captures six pointers stays inside and one
    // that captures seven goes to a block.
    if constexpr (kFits<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      void* block = SmallBlocks::Allocate(sizeof(D));
      ::new (block) D(std::forward<F>(f));
      *reinterpret_cast<void**>(storage_) = block;
      ops_ = &kOutOfLineOps<D>;
    }
  }
  InlineFunction(InlineFunction&& o) noexcept { TakeFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    // Without this test a self-move would destroy the callable and then take from an empty object.
    if (this != &o) {
      Reset();
      TakeFrom(o);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // Must not be called while empty, since ops_ is followed untested. The const_cast lets a
  // callable that changes its own captures run through a const InlineFunction.
  R operator()(A... args) const { return ops_->call(const_cast<unsigned char*>(storage_), std::forward<A>(args)...); }

 private:
  struct Ops {
    R (*call)(void* storage, A&&... args);
    void (*move)(void* from, void* to) noexcept;  // into empty storage; from is left empty
    void (*destroy)(void* storage) noexcept;
  };
  // The move must not throw because the move constructor is noexcept. A callable whose move may
  // throw goes to a block, where moving only copies the pointer.
  template <class D>
  static constexpr bool kFits =
      sizeof(D) <= N && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static D& Inline(void* s) {
    return *std::launder(reinterpret_cast<D*>(s));
  }
  template <class D>
  static D& OutOfLine(void* s) {
    return *static_cast<D*>(*reinterpret_cast<void**>(s));
  }
  template <class D>
  static constexpr Ops kInlineOps = {
      [](void* s, A&&... a) -> R { return std::invoke(Inline<D>(s), std::forward<A>(a)...); },
      [](void* from, void* to) noexcept {
        ::new (to) D(std::move(Inline<D>(from)));
        Inline<D>(from).~D();
      },
      [](void* s) noexcept { Inline<D>(s).~D(); }};
  template <class D>
  static constexpr Ops kOutOfLineOps = {
      [](void* s, A&&... a) -> R { return std::invoke(OutOfLine<D>(s), std::forward<A>(a)...); },
      [](void* from, void* to) noexcept { *reinterpret_cast<void**>(to) = *reinterpret_cast<void**>(from); },
      [](void* s) noexcept {
        D* d = &OutOfLine<D>(s);
        d->~D();
        // The size must equal the one given to Allocate, so it is taken from the same D.
        SmallBlocks::Free(d, sizeof(D));
      }};

  void Reset() noexcept {
    if (!ops_) return;
    // Cleared before the destructor runs, so code reached from that destructor sees an empty
    // object and cannot destroy the callable twice.
    const Ops* ops = std::exchange(ops_, nullptr);
    ops->destroy(storage_);
  }
  // Expects this object to be empty, because the storage is overwritten without destroying what it
  // held.
  void TakeFrom(InlineFunction& o) noexcept {
    if (!o.ops_) return;
    o.ops_->move(o.storage_, storage_);
    ops_ = std::exchange(o.ops_, nullptr);
  }

  // At least a pointer wide, so the block address fits even when N is smaller.
  alignas(std::max_align_t) unsigned char storage_[N < sizeof(void*) ? sizeof(void*) : N];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
