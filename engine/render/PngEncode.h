#pragma once
// A fast PNG encoder for screenshots: 8-bit RGBA, each row filtered with Sub or Up (whichever
// leaves smaller differences), compressed in one pass with greedy LZ77 matching and the fixed
// Huffman codes of deflate. Files come out somewhat larger than a thorough encoder's, many times
// faster.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The PNG file of a width x height RGBA picture whose rows start stride bytes apart.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t stride);

// Writes that file (its folder made when missing); false, logged, when it cannot be written.
// SavePngFile (Backend2D.h) is the same for rows that follow each other without a gap.
bool SavePngFile(const std::string& path, int width, int height, const uint8_t* rgba, size_t stride);

}  // namespace eng
