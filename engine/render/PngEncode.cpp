/*
 * Writes RGBA pixels as a PNG in memory. EncodePng filters each row against its left or upper
 * neighbours, compresses all the rows as one zlib stream, and wraps that in chunks with their
 * checksums. Deflate finds repeats in a single pass and sends literals and matches through one
 * BitWriter, which must be flushed before bytes are appended behind it. The caller provides height
 * rows that start stride bytes apart.
 */
#include "engine/render/PngEncode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

constexpr int kBytesPerPixel = 4;
constexpr size_t kMaxMatch = 258;
// Deflate allows matches of 3, but Hash4 reads four bytes, so shorter ones are not looked for.
constexpr size_t kMinMatch = 4;
constexpr size_t kWindow = 32768;
constexpr int kHashBits = 15;

// Deflate writes its bits starting with the least significant one; Huffman codes go in with their
// first bit first, so they are stored reversed.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // value must have no bits set above count, or they would spill into the next code. Fewer than 32
  // bits are pending between calls, so a count of up to 32 fits in acc_.
  void Put(uint32_t value, int count) {
    acc_ |= static_cast<uint64_t>(value) << bits_;
    bits_ += count;
    if (bits_ >= 32) {
      uint8_t b[4] = {static_cast<uint8_t>(acc_), static_cast<uint8_t>(acc_ >> 8), static_cast<uint8_t>(acc_ >> 16),
                      static_cast<uint8_t>(acc_ >> 24)};
      out_.insert(out_.end(), b, b + 4);
      acc_ >>= 32;
      bits_ -= 32;
    }
  }
  // The last partial byte is filled up with zero bits.
  void Flush() {
    while (bits_ > 0) {
      out_.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
    bits_ = 0;
    acc_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

// The 8-bit code 00110000 (0x30) becomes 00001100 (0x0C).
uint32_t Reverse(uint32_t code, int len) {
  uint32_t r = 0;
  for (int i = 0; i < len; ++i) r |= ((code >> i) & 1u) << (len - 1 - i);
  return r;
}

struct Code {
  uint16_t bits;  // reversed
  uint8_t len;
};

// The fixed literal/length code of deflate (RFC 1951, 3.2.6).
const std::array<Code, 288>& FixedCodes() {
  static const std::array<Code, 288> codes = [] {
    std::array<Code, 288> c{};
    for (uint32_t v = 0; v < 288; ++v) {
      uint32_t code;
      int len;
      if (v < 144) code = 0x30 + v, len = 8;
      else if (v < 256) code = 0x190 + (v - 144), len = 9;
      else if (v < 280) code = v - 256, len = 7;
      else code = 0xC0 + (v - 280), len = 8;
      c[v] = {static_cast<uint16_t>(Reverse(code, len)), static_cast<uint8_t>(len)};
    }
    return c;
  }();
  return codes;
}

// x must not be 0, for which __builtin_clz is undefined; the callers pass at least 4.
int FloorLog2(uint32_t x) { return 31 - __builtin_clz(x); }

void PutLiteral(BitWriter& w, uint8_t byte) {
  const Code& c = FixedCodes()[byte];
  w.Put(c.bits, c.len);
}

// length must be 3..258 and distance 1..32768, the ranges the deflate symbols can express.
void PutMatch(BitWriter& w, size_t length, size_t distance) {
  // The length symbol and its extra bits.
  uint32_t x = static_cast<uint32_t>(length - 3);
  uint32_t sym, extraBits = 0, extra = 0;
  // The longest match has a symbol of its own without extra bits; the general formula would give
  // 284 with extra 31.
  if (length == 258) {
    sym = 285;
  } else if (x < 8) {
    sym = 257 + x;
  } else {
    int nb = FloorLog2(x);
    // Each power of two is split into four symbols. Length 20 gives x = 17 and nb = 4, so sym =
    // 257 + 12 + 0 = 269, with two extra bits holding 1.
    sym = 257 + 4 * static_cast<uint32_t>(nb - 1) + ((x >> (nb - 2)) & 3u);
    extraBits = static_cast<uint32_t>(nb - 2);
    extra = x & ((1u << extraBits) - 1);
  }
  const Code& c = FixedCodes()[sym];
  w.Put(c.bits, c.len);
  if (extraBits) w.Put(extra, static_cast<int>(extraBits));
  // The distance symbol (five bits, fixed) and its extra bits.
  uint32_t d = static_cast<uint32_t>(distance - 1);
  uint32_t dsym, dBits = 0, dExtra = 0;
  if (d < 4) {
    dsym = d;
  } else {
    int nb = FloorLog2(d);
    // Here each power of two has two symbols. Distance 100 gives d = 99 and nb = 6, so dsym = 12 +
    // 1 = 13, with five extra bits holding 3.
    dsym = 2 * static_cast<uint32_t>(nb) + ((d >> (nb - 1)) & 1u);
    dBits = static_cast<uint32_t>(nb - 1);
    dExtra = d & ((1u << dBits) - 1);
  }
  w.Put(Reverse(dsym, 5), 5);
  if (dBits) w.Put(dExtra, static_cast<int>(dBits));
}

// How many bytes from a and b agree, up to limit.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    // On a little-endian machine the lowest set bit of x ^ y lies in the first differing byte: bit
    // 19 means 19 / 8 = 2 more equal bytes.
    if (x != y) return n + static_cast<size_t>(__builtin_ctzll(x ^ y) / 8);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

uint32_t Hash4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  // The product wraps at 32 bits and its top 15 bits pick the slot. Different bytes may share a
  // slot; MatchLength compares the real data, so that costs only a missed match.
  return (v * 2654435761u) >> (32 - kHashBits);
}

// One final block with the fixed codes: greedy matching against the previous byte, the previous
// pixel and the last place the next four bytes were seen.
void Deflate(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  BitWriter w(out);
  w.Put(1, 1);  // the final block
  w.Put(1, 2);  // fixed Huffman codes
  std::vector<uint32_t> head(size_t{1} << kHashBits, 0);  // position + 1 of the last sighting
  size_t i = 0;
  while (i < n) {
    // Keeps a match from running past the end of the input.
    const size_t limit = std::min(kMaxMatch, n - i);
    size_t bestLen = 0, bestDist = 0;
    if (limit >= kMinMatch) {
      for (size_t dist : {size_t{1}, size_t{kBytesPerPixel}}) {
        // A match may not reach back before the first byte. It may overlap its own output, so
        // distance 1 encodes a run of one value.
        if (dist > i) continue;
        size_t len = MatchLength(data + i, data + i - dist, limit);
        if (len > bestLen) bestLen = len, bestDist = dist;
      }
      uint32_t h = Hash4(data + i);
      // A match of 32 or more skips the table lookup, but the position is still recorded below.
      // Positions inside a match are stepped over and not recorded.
      if (bestLen < 32) {
        size_t cand = head[h];
        if (cand && i - (cand - 1) <= kWindow) {
          size_t len = MatchLength(data + i, data + cand - 1, limit);
          // Ties keep the earlier candidate, whose distance is no longer and so needs no more
          // extra bits.
          if (len > bestLen) bestLen = len, bestDist = i - (cand - 1);
        }
      }
      head[h] = static_cast<uint32_t>(i + 1);
    }
    if (bestLen >= kMinMatch) {
      PutMatch(w, bestLen, bestDist);
      i += bestLen;
    } else {
      PutLiteral(w, data[i]);
      ++i;
    }
  }
  const Code& end = FixedCodes()[256];  // the end of the block
  w.Put(end.bits, end.len);
  w.Flush();
}

uint32_t Adler32(const uint8_t* data, size_t n) {
  // a starts at 1, so empty input gives 1.
  uint32_t a = 1, b = 0;
  while (n > 0) {
    size_t chunk = std::min<size_t>(n, 5552);  // the most bytes before the sums can overflow
    n -= chunk;
    for (size_t k = 0; k < chunk; ++k) {
      a += data[k];
      b += a;
    }
    data += chunk;
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t k = 0; k < 256; ++k) {
      uint32_t c = k;
      // Eight steps of the reflected CRC-32 polynomial, one for each bit of the index.
      for (int j = 0; j < 8; ++j) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[k] = c;
    }
    return t;
  }();
  // Inverting on entry and exit lets an earlier result be passed as crc to continue it over more
  // data.
  crc = ~crc;
  for (size_t k = 0; k < n; ++k) crc = table[(crc ^ data[k]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v)};
  out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& png, const char type[4], const uint8_t* data, size_t n) {
  PutBig32(png, static_cast<uint32_t>(n));
  // The length counts the data alone, while the checksum also covers the four type bytes, so start
  // is taken after the length.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  if (n) png.insert(png.end(), data, data + n);
  PutBig32(png, Crc32(png.data() + start, n + 4));
}

// Row y filtered with Sub or Up, whichever gives the smaller sum of differences, into out
// (filter type byte first).
void FilterRow(const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out) {
  uint32_t sub = 0, up = 0;
  for (size_t k = 0; k < bytes; ++k) {
    uint8_t s = static_cast<uint8_t>(row[k] - (k >= kBytesPerPixel ? row[k - kBytesPerPixel] : 0));
    uint8_t u = static_cast<uint8_t>(row[k] - (above ? above[k] : 0));
    // Differences wrap modulo 256, so 255 is read as -1 and adds 1 to the sum, not 255.
    sub += static_cast<uint32_t>(std::abs(static_cast<int8_t>(s)));
    up += static_cast<uint32_t>(std::abs(static_cast<int8_t>(u)));
  }
  // The first row has no row above and uses Sub. On a tie Sub is used too.
  if (above && up < sub) {
    out[0] = 2;
    for (size_t k = 0; k < bytes; ++k) out[1 + k] = static_cast<uint8_t>(row[k] - above[k]);
  } else {
    out[0] = 1;
    for (size_t k = 0; k < bytes; ++k)
      out[1 + k] = static_cast<uint8_t>(row[k] - (k >= kBytesPerPixel ? row[k - kBytesPerPixel] : 0));
  }
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t stride) {
  const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
  // Every row has one more byte for its filter type: a 2 x 2 image takes (8 + 1) * 2 = 18 bytes.
  std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
    FilterRow(row, y > 0 ? row - stride : nullptr, rowBytes, &filtered[static_cast<size_t>(y) * (rowBytes + 1)]);
  }

  std::vector<uint8_t> z = {0x78, 0x01};  // deflate, 32K window, fastest
  z.reserve(filtered.size() / 8 + 64);
  Deflate(filtered.data(), filtered.size(), z);
  // zlib ends with a checksum of the data before compression, highest byte first.
  PutBig32(z, Adler32(filtered.data(), filtered.size()));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.reserve(z.size() + 64);
  uint8_t ihdr[13] = {};
  for (int k = 0; k < 4; ++k) {
    // Highest byte first: a width of 300 is stored as 0, 0, 1, 44.
    ihdr[k] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * k));
    ihdr[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * k));
  }
  // The last three bytes stay 0: the standard compression and filter methods, and no interlacing.
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 6;  // RGBA
  PutChunk(png, "IHDR", ihdr, sizeof ihdr);
  PutChunk(png, "IDAT", z.data(), z.size());
  PutChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace eng
