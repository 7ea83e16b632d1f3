/*
 * Breaks UTF-8 text into lines and picks a font size for a box, measuring through callbacks so
 * that it needs no font of its own. Units cuts the text into words, runs of spaces, single CJK
 * characters and newlines; Wrap fills lines with these greedily, and Layout calls Wrap once per
 * size it tries. Sizes are whole pixels of at least 1.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; invalid bytes read as U+FFFD.
char32_t Decode(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length: 110 means two bytes, 1110 three, 11110 four. A
  // stray continuation byte gives 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    // Only the first byte is skipped, so decoding resumes at the byte that broke the sequence and
    // a valid character there is not lost.
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    // Each further byte adds six bits: E4 BD A0 starts as 4, becomes 0x13D, then 0x4F60.
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

enum class UnitKind { Word, Space, Cjk, Newline };
struct Unit {
  std::string text;
  UnitKind kind;
  char32_t first = 0, last = 0;
};

// Words and runs of spaces grow by merging, while CJK characters and newlines stay single, so a
// line may break between any two of the former and two newlines leave an empty line.
std::vector<Unit> Units(std::string_view s) {
  std::vector<Unit> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t c = Decode(s, i);
    std::string piece(s.substr(start, i - start));
    UnitKind kind = c == U'\n'                  ? UnitKind::Newline
                    : (c == U' ' || c == U'\t') ? UnitKind::Space
                    : TextLayout::IsCjk(c)      ? UnitKind::Cjk
                                                : UnitKind::Word;  // Latin words, numbers and their punctuation
    // Dropped before merging, so a carriage return and newline pair counts as one break.
    if (c == U'\r') continue;
    bool merge = !out.empty() && kind == out.back().kind && (kind == UnitKind::Word || kind == UnitKind::Space);
    if (merge) {
      out.back().text += piece;
      out.back().last = c;
    } else {
      out.push_back(Unit{piece, kind, c, c});
    }
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

bool TextLayout::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool TextLayout::NoLineStart(char32_t c) {
  static const char32_t kChars[] = U"，。！？、：；）》」』】〕～…,.!?:;)]}%";
  // The loop also meets the literal's closing zero; testing k keeps a zero character from matching
  // it.
  for (char32_t k : kChars)
    if (k && k == c) return true;
  return false;
}

bool TextLayout::NoLineEnd(char32_t c) {
  static const char32_t kChars[] = U"（《「『【〔([{";
  for (char32_t k : kChars)
    if (k && k == c) return true;
  return false;
}

std::vector<std::string> TextLayout::Wrap(std::string_view text, float maxWidth, int px, const MeasureFn& measure,
                                          bool* brokeWord) {
  if (brokeWord) *brokeWord = false;
  std::vector<std::string> lines;
  std::string line;
  // A negative maxWidth turns wrapping off. Trailing spaces do not count, since flush trims them,
  // and the small slack absorbs rounding in the measured width.
  auto fits = [&](const std::string& s) { return maxWidth < 0.f || measure(TrimRight(s), px) <= maxWidth + 0.01f; };
  auto flush = [&] {
    lines.push_back(TrimRight(line));
    line.clear();
  };
  std::vector<Unit> units = Units(text);
  for (size_t ui = 0; ui < units.size(); ++ui) {
    const Unit& u = units[ui];
    if (u.kind == UnitKind::Newline) {
      flush();
      continue;
    }
    if (u.kind == UnitKind::Space) {
      if (!line.empty()) line += u.text;  // no spaces at the start of a wrapped line
      continue;
    }
    std::string candidate = line + u.text;
    if (fits(candidate)) {
      line = candidate;
      continue;
    }
    // Closing punctuation hangs on the line it closes: a Chinese mark, or a Latin one written
    // straight after a Chinese character ("归你了!").
    const bool afterCjk = !units.empty() && ui > 0 && units[ui - 1].kind == UnitKind::Cjk;
    // A Latin unit hangs only when it is a single byte: "!" stays up, while "!a" wraps as a word.
    if (!line.empty() && NoLineStart(u.first) &&
        (u.kind == UnitKind::Cjk || (u.kind == UnitKind::Word && afterCjk && u.text.size() == 1))) {
      line = candidate;
      continue;
    }
    if (!line.empty()) {
      // Opening punctuation at the end of the line moves down with what it opens.
      std::string carry;
      size_t j = line.size();
      if (j > 0) {
        size_t k = j;
        // Walk back one code point.
        while (k > 0 && (static_cast<unsigned char>(line[k - 1]) & 0xC0) == 0x80) --k;
        if (k > 0) --k;
        size_t pos = k;
        char32_t lastCp = Decode(line, pos);
        // With k at 0 the mark is the whole line; carrying it would push an empty line.
        if (NoLineEnd(lastCp) && k > 0) {
          carry = line.substr(k);
          line.erase(k);
        }
      }
      flush();
      line = carry;
      // The carried mark takes room on the new line, so the unit is measured again together with
      // it.
      candidate = line + u.text;
      if (fits(candidate)) {
        line = candidate;
        continue;
      }
    }
    // A word wider than the whole line: break it between characters.
    size_t i = 0;
    while (i < u.text.size()) {
      size_t start = i;
      Decode(u.text, i);
      std::string ch = u.text.substr(start, i - start);
      // An empty line accepts its character even when that is too wide, so the loop always moves
      // on.
      if (!line.empty() && !fits(line + ch)) {
        flush();
        // With start at 0 the break falls before the unit, which is then still whole.
        if (brokeWord && start > 0) *brokeWord = true;
      }
      line += ch;
    }
  }
  // Empty text gives one empty line, but a newline at the very end adds none.
  if (!line.empty() || lines.empty()) lines.push_back(TrimRight(line));
  return lines;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextLayoutParams& p, const MeasureFn& measure,
                                    const LineSkipFn& lineSkip) {
  auto layoutAt = [&](int px) {
    TextLayoutResult r;
    r.fontPx = px;
    r.lineHeight = lineSkip(px) * p.lineSpacing;
    r.lines = Wrap(text, p.wrap ? p.width : -1.f, px, measure, &r.brokeWord);
    for (auto& l : r.lines) r.widths.push_back(measure(l, px));
    return r;
  };
  // Allows half a pixel of excess. Several lines are judged by the block's height, a single one by
  // the plain line skip, so lineSpacing cannot make a lone line fail.
  auto fitsBox = [&](const TextLayoutResult& r) {
    if (r.brokeWord) return false;
    if (r.BlockHeight() > p.height + 0.5f && r.lines.size() > 1) return false;
    if (r.lines.size() == 1 && lineSkip(r.fontPx) > p.height + 0.5f) return false;
    for (float w : r.widths)
      if (w > p.width + 0.5f) return false;
    return true;
  };
  TextLayoutResult result;
  if (!p.bestFit) {
    result = layoutAt(std::max(1, p.fontPx));
  } else {
    // A maxPx of 0 or less falls back to fontPx, and the lower bound is then held between 1 and
    // hi.
    int hi = std::max(1, p.maxPx > 0 ? p.maxPx : p.fontPx);
    int lo = std::clamp(p.minPx, 1, hi);
    // The smallest size is the fallback: when even that does not fit, it is used anyway.
    TextLayoutResult best = layoutAt(lo);
    if (fitsBox(best)) {
      // The largest size that fits; fitting shrinks monotonically with size.
      while (lo < hi) {
        // Rounded up so that the range shrinks: lo = 10 and hi = 11 try 11, where rounding down
        // would try 10 again without end.
        int mid = (lo + hi + 1) / 2;
        TextLayoutResult r = layoutAt(mid);
        if (fitsBox(r)) {
          lo = mid;
          best = std::move(r);
        } else {
          hi = mid - 1;
        }
      }
    }
    result = std::move(best);
  }
  if (p.truncate && result.lineHeight > 0.f && result.lines.size() > 1) {
    // Keeps the whole lines that fit, at least one: height 50 with lines of 20 gives floor(50.5 /
    // 20) = 2.
    size_t keep = std::max<size_t>(1, static_cast<size_t>(std::floor((p.height + 0.5f) / result.lineHeight)));
    if (keep < result.lines.size()) {
      result.lines.resize(keep);
      result.widths.resize(keep);
    }
  }
  return result;
}

}  // namespace eng
