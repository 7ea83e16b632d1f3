#pragma once
// A list of bits that keeps step with a list of things: a bit can be put in or taken out at any
// place, the ones after it moving along. The first 64 bits live in the object itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class BitList {
 public:
  size_t size() const { return size_; }
  bool get(size_t i) const { return (Word(i / 64) >> (i % 64)) & 1u; }
  void set(size_t i, bool on) {
    uint64_t& w = Word(i / 64);
    const uint64_t bit = uint64_t{1} << (i % 64);
    w = on ? (w | bit) : (w & ~bit);
  }
  // The bits from i on move up by one.
  void insert(size_t i, bool on);
  void push_back(bool on) { insert(size_, on); }
  // The bits after i move down by one.
  void erase(size_t i);
  void clear() {
    low_ = 0;
    high_.clear();
    size_ = 0;
  }

 private:
  size_t Words() const { return 1 + high_.size(); }
  uint64_t Word(size_t k) const { return k == 0 ? low_ : high_[k - 1]; }
  uint64_t& Word(size_t k) { return k == 0 ? low_ : high_[k - 1]; }

  // Bits at and beyond size_ are clear.
  uint64_t low_ = 0;
  std::vector<uint64_t> high_;
  size_t size_ = 0;
};

inline void BitList::insert(size_t i, bool on) {
  if (i > size_) i = size_;
  if (size_ + 1 > 64 * Words()) high_.push_back(0);
  const size_t w = i / 64;
  for (size_t k = Words() - 1; k > w; --k) Word(k) = (Word(k) << 1) | (Word(k - 1) >> 63);
  const uint64_t below = (uint64_t{1} << (i % 64)) - 1;
  const uint64_t x = Word(w);
  Word(w) = (x & below) | ((x & ~below) << 1) | (uint64_t{on} << (i % 64));
  ++size_;
}

inline void BitList::erase(size_t i) {
  if (i >= size_) return;
  const size_t w = i / 64;
  const uint64_t below = (uint64_t{1} << (i % 64)) - 1;
  const uint64_t x = Word(w);
  Word(w) = (x & below) | ((x >> 1) & ~below);
  for (size_t k = w + 1; k < Words(); ++k) {
    Word(k - 1) |= Word(k) << 63;
    Word(k) >>= 1;
  }
  --size_;
  if (!high_.empty() && size_ <= 64 * high_.size()) high_.pop_back();
}

}  // namespace eng
