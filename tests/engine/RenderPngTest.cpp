/*
 * Encodes pictures with EncodePng and demands the same RGBA bytes back. Make fills a picture from
 * a per-channel function; CheckAndDecode walks the chunks, inflates and checksums the pixel
 * stream, then decodes the whole file with stb_image. The helpers record failures without
 * aborting, and an early empty result makes the caller's pixel comparison fail too.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/PngEncode.h"

using namespace eng;

namespace {

// Each byte is widened before shifting, since a byte of 0x80 or more shifted by 24 would overflow
// a signed int.
uint32_t Big32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Bit by bit, as the PNG specification defines it.
uint32_t SlowCrc(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

uint32_t SlowAdler(const std::vector<uint8_t>& d) {
  uint64_t a = 1, b = 0;
  for (uint8_t x : d) {
    // Reducing at every step keeps both sums below 65521, so they pack into 16 bits each: the
    // single byte 1 gives a = 2, b = 2 and 0x00020002.
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  return static_cast<uint32_t>((b << 16) | a);
}

// Checks the file's structure (signature, chunk CRCs, the zlib stream and its checksum) and
// returns its pixels as a decoder reads them.
std::vector<uint8_t> CheckAndDecode(const std::vector<uint8_t>& png, int width, int height) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(png.size() > 8 && std::equal(sig, sig + 8, png.begin()));
  std::vector<uint8_t> idat;
  std::vector<std::string> chunks;
  // Length, type and CRC take 4 bytes each, so an empty chunk is exactly 12 bytes.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t n = Big32(&png[at]);
    EXPECT_LE(at + 12 + n, png.size());
    // The expectation above only records a failure; this return prevents reads past the end.
    if (at + 12 + n > png.size()) return {};
    chunks.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // The CRC covers the type and the data but not the length, hence n + 4 bytes.
    EXPECT_EQ(SlowCrc(&png[at + 4], n + 4), Big32(&png[at + 8 + n])) << chunks.back();
    if (chunks.back() == "IHDR") {
      EXPECT_EQ(Big32(&png[at + 8]), static_cast<uint32_t>(width));
      EXPECT_EQ(Big32(&png[at + 12]), static_cast<uint32_t>(height));
    }
    if (chunks.back() == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8] + n);
    at += 12 + n;
  }
  EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Two header bytes and a four-byte Adler checksum are the least a zlib stream holds.
  EXPECT_GE(idat.size(), 6u);
  if (idat.size() < 6) return {};
  // For example, 0x78 0x01 is 30721, which is 31 * 991.
  EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0) << "zlib header check";
  int rawLen = 0;
  char* raw = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(idat.data()), static_cast<int>(idat.size()), &rawLen);
  EXPECT_NE(raw, nullptr);
  if (!raw) return {};
  std::vector<uint8_t> filtered(raw, raw + rawLen);
  std::free(raw);
  // Every row carries one filter byte before its pixels: 3 x 2 gives 2 * 13 = 26 bytes.
  EXPECT_EQ(filtered.size(), static_cast<size_t>(height) * (static_cast<size_t>(width) * 4 + 1));
  // Compared here because stb_image does not verify this checksum itself.
  EXPECT_EQ(SlowAdler(filtered), Big32(&idat[idat.size() - 4]));

  int w = 0, h = 0, n = 0;
  uint8_t* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  EXPECT_NE(px, nullptr) << (stbi_failure_reason() ? stbi_failure_reason() : "");
  if (!px) return {};
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  // The output is forced to four channels, but n reports what the file stores, so this proves
  // alpha was written.
  EXPECT_EQ(n, 4);
  std::vector<uint8_t> out(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return out;
}

struct Picture {
  const char* what;
  int width, height;
  std::vector<uint8_t> rgba;
};

// Takes a plain function pointer, so lambdas passed here cannot capture. Rows are packed, w * 4
// bytes each.
Picture Make(const char* what, int w, int h, uint8_t (*fn)(int x, int y, int c)) {
  Picture p{what, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) p.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = fn(x, y, c);
  return p;
}

// Depends only on its arguments, so callers get identical rows by reducing y first.
uint8_t Noise(int x, int y, int c) {
  uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(c) * 83492791u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return static_cast<uint8_t>(v >> 24);
}

TEST(RenderPng, PicturesComeBackExactlyFromValidFiles) {
  const std::vector<Picture> pictures = {
      Make("one pixel", 1, 1, [](int, int, int c) { return static_cast<uint8_t>(40 + c); }),
      Make("tiny", 3, 2, [](int x, int y, int c) { return static_cast<uint8_t>(x * 50 + y * 7 + c); }),
      Make("flat", 64, 64, [](int, int, int c) { return static_cast<uint8_t>(c == 3 ? 255 : 90); }),
      Make("noise with transparency", 257, 33, Noise),
      Make("gradients, stripes and noise", 300, 200,
           [](int x, int y, int c) {
             // Row 5 equals row 0, and so does row 50.
             if (y % 50 < 10) return Noise(x, y % 5, c);  // rows that repeat further down
             // Sums above 255 wrap: 99 + 199 = 298 becomes 42.
             if (x < 100) return static_cast<uint8_t>(c == 3 ? 255 : x + y);
             return static_cast<uint8_t>((x / 7 + c) % 2 ? 200 : 20);
           }),
      // Rows longer than the 32 KiB window: the same noise two rows apart must not be matched.
      Make("wider than the window", 9000, 3, [](int x, int y, int c) { return Noise(x, y % 2, c); }),
  };
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.what);
    std::vector<uint8_t> png = EncodePng(p.width, p.height, p.rgba.data(), static_cast<size_t>(p.width) * 4);
    EXPECT_EQ(CheckAndDecode(png, p.width, p.height), p.rgba);
  }
}

TEST(RenderPng, RowsAreReadAtTheirStrideAndPlainPicturesStaySmall) {
  // A picture inside a wider buffer (an SDL surface's pitch): only its own columns are written.
  const int w = 50, h = 40, pitch = 64 * 4;
  // Each row uses 200 of its 256 bytes; the 0xEE padding would show up in the result if the stride
  // were ignored.
  std::vector<uint8_t> buffer(static_cast<size_t>(pitch) * h, 0xEE);
  std::vector<uint8_t> want;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) {
      uint8_t v = static_cast<uint8_t>((x / 4 + y) % 3 ? 255 : x);
      buffer[static_cast<size_t>(y) * pitch + x] = v;
      want.push_back(v);
    }
  EXPECT_EQ(CheckAndDecode(EncodePng(w, h, buffer.data(), pitch), w, h), want);

  // A screen of flat panels compresses to a small fraction of its pixels.
  Picture screen = Make("panels", 540, 960, [](int x, int y, int c) {
    // Typed explicitly because both returns must deduce the same type.
    if (c == 3) return uint8_t{255};
    return static_cast<uint8_t>((x / 90 + y / 120) % 2 ? 30 + c * 40 : 200 - c * 30);
  });
  std::vector<uint8_t> png = EncodePng(screen.width, screen.height, screen.rgba.data(), 540 * 4);
  EXPECT_EQ(CheckAndDecode(png, 540, 960), screen.rgba);
  // The pixels take 2,073,600 bytes, so the file must stay below 20,736.
  EXPECT_LT(png.size(), screen.rgba.size() / 100) << png.size() << " bytes";
}

}  // namespace
