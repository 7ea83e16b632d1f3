/*
 * Records a frame's drawing calls instead of passing them on, then lets EndFrame choose between
 * doing nothing, redrawing some areas and redrawing the whole picture. Triangle calls are split
 * into shapes that, like filled rectangles, go through AddShape, which takes the current clip and
 * works out bounds and a hash. EndFrame adds texture versions to the hashes, compares the record
 * with the last frame drawn, and replays it through the inner backend. BeginFrame has to come
 * first, because it sets the picture size that bounds are cut to. The two records are swapped only
 * after drawing, so the comparison is against what was last handed on.
 */
#include "engine/render/FrameSkipBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace eng {

namespace {

// Multiplying carries bits upwards only, so the shift folds the high half back down. The result
// depends on the order in which values are mixed in.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// Takes eight bytes at a time, copied out so that the data need not be aligned. The last 0 to 7
// bytes are padded with zeros and mixed with their count: 12 bytes give one full word, then four
// bytes with a 4 in the top byte.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (; size >= 8; size -= 8, p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h, v);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, size);
  return Mix(h, tail ^ (static_cast<uint64_t>(size) << 56));
}

// Hashes the object's raw bytes, so padding inside T would count too; it suits plain types without
// any.
template <class T>
uint64_t HashValue(uint64_t h, const T& v) {
  return HashBytes(h, &v, sizeof v);
}

bool Empty(const ClipRect& r) { return r.w <= 0 || r.h <= 0; }

// Right and bottom edges are exclusive: a rectangle from 0 of width 16 and one starting at 16
// touch but do not overlap.
bool Overlap(const ClipRect& a, const ClipRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rectangles that lie apart give a width or height of 0, never a negative one, so Empty recognises
// the result.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Clearing a vector keeps its storage, so later frames can record without allocating again.
void FrameSkipBackend::Frame::Clear() {
  shapes.clear();
  vertices.clear();
  indices.clear();
}

// The inner backend is only asked for its size here; it hears of the frame in EndFrame, if at all.
// A clip left over from the frame before is dropped.
void FrameSkipBackend::BeginFrame(Color32 clear) {
  frame_.Clear();
  frame_.clear = clear;
  frame_.w = inner_.width();
  frame_.h = inner_.height();
  clipped_ = false;
}

TextureId FrameSkipBackend::CreateTexture(int w, int h, const uint8_t* rgba) {
  TextureId id = inner_.CreateTexture(w, h, rgba);
  // The counter is shared by the textures, so an id that is handed out again after a destroy still
  // gets a version no earlier shape has seen.
  if (id) versions_[id] = nextVersion_++;
  return id;
}

void FrameSkipBackend::UpdateTexture(TextureId tex, const uint8_t* rgba) {
  inner_.UpdateTexture(tex, rgba);
  if (auto it = versions_.find(tex); it != versions_.end()) it->second = nextVersion_++;
}

void FrameSkipBackend::DestroyTexture(TextureId tex) {
  inner_.DestroyTexture(tex);
  versions_.erase(tex);
}

// Copies the rectangle, since shapes recorded later need it after the call has returned. Without a
// clip, clip_ keeps its old value and clipped_ tells that it does not count.
void FrameSkipBackend::SetClip(const ClipRect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void FrameSkipBackend::DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
  // What the renderer below refuses draws nothing.
  if (vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0) return;
  // One index out of range drops the whole call. AddTriangles relies on this check, as it copies
  // vertices by these indices.
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return;
  AddTriangles(tex, blend, vertices, vertexCount, indices, indexCount);
}

void FrameSkipBackend::AddTriangles(TextureId tex, BlendMode blend, const Vertex2D* v, int, const int* idx, int ni) {
  // One shape per polygon: a run of triangles over vertices that no later triangle shares. The
  // renderer below pairs triangles into quads only within such a run, so each draws the same
  // alone as among the others.
  int start = 0;
  while (start < ni) {
    int lo = std::min({idx[start], idx[start + 1], idx[start + 2]});
    int hi = std::max({idx[start], idx[start + 1], idx[start + 2]});
    int end = start + 3;
    // The run goes on while the next triangle uses a vertex at or below the highest so far. With 0
    // 1 2 0 2 3 4 5 6 4 6 7, the second triangle raises hi to 3, the third starts at 4 and ends
    // the run: one shape of 4 vertices and 6 indices.
    for (; end < ni; end += 3) {
      int tlo = std::min({idx[end], idx[end + 1], idx[end + 2]});
      if (tlo > hi) break;
      // A later triangle may reach back below the run's first vertex, so the low end has to move
      // as well.
      lo = std::min(lo, tlo);
      hi = std::max({hi, idx[end], idx[end + 1], idx[end + 2]});
    }
    Shape s;
    s.tex = tex;
    s.blend = blend;
    s.firstVertex = static_cast<uint32_t>(frame_.vertices.size());
    s.vertexCount = static_cast<uint32_t>(hi - lo + 1);
    s.firstIndex = static_cast<uint32_t>(frame_.indices.size());
    s.indexCount = static_cast<uint32_t>(end - start);
    frame_.vertices.insert(frame_.vertices.end(), v + lo, v + hi + 1);
    // Indices count from the shape's own first vertex, so a polygon compares equal wherever it
    // stood in its batch: 4 5 6 becomes 0 1 2.
    for (int i = start; i < end; ++i) frame_.indices.push_back(idx[i] - lo);
    AddShape(s);
    start = end;
  }
}

void FrameSkipBackend::FillRect(const ClipRect& rect, Color32 color) {
  if (Empty(rect)) return;
  Shape s;
  s.fill = true;
  s.rect = rect;
  s.color = color;
  AddShape(s);
}

// The vertices and indices of a triangle shape must already be in frame_, since bounds and hash
// are read from there. If the shape is then dropped, they stay unused until the next Clear.
void FrameSkipBackend::AddShape(Shape s) {
  s.clipped = clipped_;
  if (clipped_) s.clip = clip_;
  const ClipRect picture{0, 0, frame_.w, frame_.h};
  if (s.fill) {
    s.bounds = Intersect(s.rect, picture);
  } else {
    // Whole pixels around the vertices, with a pixel to spare for the rasteriser's rounding.
    const Vertex2D* v = frame_.vertices.data() + s.firstVertex;
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (uint32_t i = 1; i < s.vertexCount; ++i) {
      x0 = std::min(x0, v[i].x);
      y0 = std::min(y0, v[i].y);
      x1 = std::max(x1, v[i].x);
      y1 = std::max(y1, v[i].y);
    }
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
      // The limit keeps the conversion to int in range. An extent from 10.4 to 20.2 becomes 9 to
      // 22, a width of 13.
      const float lim = 1e6f;
      int ix0 = static_cast<int>(std::floor(std::clamp(x0, -lim, lim))) - 1;
      int iy0 = static_cast<int>(std::floor(std::clamp(y0, -lim, lim))) - 1;
      int ix1 = static_cast<int>(std::ceil(std::clamp(x1, -lim, lim))) + 1;
      int iy1 = static_cast<int>(std::ceil(std::clamp(y1, -lim, lim))) + 1;
      s.bounds = Intersect(ClipRect{ix0, iy0, ix1 - ix0, iy1 - iy0}, picture);
    } else {
      // An extent that is not finite cannot be turned into pixels, so the shape counts as covering
      // the whole picture.
      s.bounds = picture;
    }
    // A textured quad with two sides upright and two level, as the renderer below blits it.
    if (s.tex && s.vertexCount == 4 && s.indexCount == 6) {
      // Compared exactly, so a side that is off by a fraction of a pixel makes the quad not
      // upright and lets the areas cut it.
      auto level = [](float a, float b) { return a == b; };
      s.upright = true;
      for (int i = 0; i < 4 && s.upright; ++i) {
        const Vertex2D& a = v[i];
        const Vertex2D& b = v[(i + 1) % 4];
        s.upright = level(a.x, b.x) || level(a.y, b.y);
      }
    }
  }
  if (s.clipped) s.bounds = Intersect(s.bounds, s.clip);
  // Recorded shapes therefore have bounds that are not empty, and a change in something wholly
  // hidden causes no redraw.
  if (Empty(s.bounds)) return;  // draws nothing
  uint64_t h = HashValue(0x51ED270B27F1A5C3ull, s.tex);
  // Packs three properties into one number: the blend mode in the low bits, 32 for a fill and 64
  // for a clip.
  h = HashValue(h, static_cast<uint8_t>(s.blend) | (s.fill ? 2u : 0u) << 4 | (s.clipped ? 1u : 0u) << 6);
  if (s.clipped) h = HashValue(h, s.clip);
  if (s.fill) {
    h = HashValue(h, s.rect);
    h = HashValue(h, s.color);
  } else {
    h = HashBytes(h, frame_.vertices.data() + s.firstVertex, sizeof(Vertex2D) * s.vertexCount);
    h = HashBytes(h, frame_.indices.data() + s.firstIndex, sizeof(int) * s.indexCount);
  }
  // The texture's version is left out because the texture may still be updated before the frame
  // ends.
  s.dataHash = h;
  frame_.shapes.push_back(s);
}

// The hash rejects most differing shapes cheaply; the full comparison after it keeps two shapes
// with colliding hashes from passing as equal. Each shape needs its own frame, as its vertex and
// index positions are offsets into that frame's vectors.
bool FrameSkipBackend::SameShape(const Shape& a, const Frame& fa, const Shape& b, const Frame& fb) const {
  if (a.hash != b.hash || a.tex != b.tex || a.texVersion != b.texVersion || a.blend != b.blend || a.fill != b.fill ||
      a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)))
    return false;
  if (a.fill) return a.rect == b.rect && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
  return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
         std::memcmp(fa.vertices.data() + a.firstVertex, fb.vertices.data() + b.firstVertex,
                     sizeof(Vertex2D) * a.vertexCount) == 0 &&
         std::memcmp(fa.indices.data() + a.firstIndex, fb.indices.data() + b.firstIndex, sizeof(int) * a.indexCount) ==
             0;
}

bool FrameSkipBackend::SameShapes() const {
  if (frame_.shapes.size() != previous_.shapes.size()) return false;
  for (size_t i = 0; i < frame_.shapes.size(); ++i)
    if (!SameShape(frame_.shapes[i], frame_, previous_.shapes[i], previous_)) return false;
  return true;
}

// Rounds outwards to whole tiles: x 20 with width 10 marks tile 1 only, x 20 with width 20 marks
// tiles 1 and 2.
void FrameSkipBackend::MarkTiles(const ClipRect& r) {
  if (Empty(r)) return;
  int tx0 = std::max(0, r.x / kTile), ty0 = std::max(0, r.y / kTile);
  int tx1 = std::min(tilesX_, (r.x + r.w + kTile - 1) / kTile);
  int ty1 = std::min(tilesY_, (r.y + r.h + kTile - 1) / kTile);
  for (int ty = ty0; ty < ty1; ++ty)
    std::memset(tiles_.data() + static_cast<size_t>(ty) * tilesX_ + tx0, 1, static_cast<size_t>(std::max(0, tx1 - tx0)));
}

// Works in three steps: pair equal shapes, keep the longest set of pairs whose order is unchanged,
// and mark the tiles of the rest. EndFrame reads the marks through MarkedRects, so this has to run
// first.
bool FrameSkipBackend::MarkChanges() {
  const std::vector<Shape>& now = frame_.shapes;
  const std::vector<Shape>& before = previous_.shapes;
  // Pair equal shapes: the k-th of a kind now with the k-th of that kind before.
  std::vector<std::pair<uint64_t, uint32_t>> a, b;
  a.reserve(now.size());
  b.reserve(before.size());
  for (uint32_t i = 0; i < now.size(); ++i) a.emplace_back(now[i].hash, i);
  for (uint32_t i = 0; i < before.size(); ++i) b.emplace_back(before[i].hash, i);
  // Sorting by hash and then by index puts shapes of equal hash in drawing order, which is what
  // pairs the k-th with the k-th.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<int> match(now.size(), -1);
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i].first < b[j].first) {
      ++i;
    } else if (b[j].first < a[i].first) {
      ++j;
    } else {
      if (SameShape(now[a[i].second], frame_, before[b[j].second], previous_))
        match[a[i].second] = static_cast<int>(b[j].second);
      ++i;
      ++j;
    }
  }
  // Of the pairs, the longest run kept in the same drawing order stays; every other shape, now
  // or before, changed.
  std::vector<int> tailAt;    // the index now of the smallest end of a run of each length
  std::vector<int> previous(now.size(), -1);
  for (int i = 0; i < static_cast<int>(now.size()); ++i) {
    if (match[i] < 0) continue;
    // The matches at the ends in tailAt rise, so a binary search finds the run to extend. For
    // matches 2, 0, 1 the second shape replaces the first as the end of length 1, and the third
    // extends it: shapes 1 and 2 stay, shape 0 counts as changed.
    auto it = std::lower_bound(tailAt.begin(), tailAt.end(), match[i],
                               [&](int k, int value) { return match[k] < value; });
    if (it != tailAt.begin()) previous[i] = *(it - 1);
    if (it == tailAt.end())
      tailAt.push_back(i);
    else
      *it = i;
  }
  std::vector<uint8_t> keepNow(now.size(), 0), keepBefore(before.size(), 0);
  // Walks the longest run from its end back to its start through the stored predecessors.
  for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = previous[i]) {
    keepNow[i] = 1;
    keepBefore[match[i]] = 1;
  }
  // Rounded up so that a strip narrower than a tile still gets one: 100 pixels need 7 tiles.
  tilesX_ = (frame_.w + kTile - 1) / kTile;
  tilesY_ = (frame_.h + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
  bool any = false;
  for (size_t i = 0; i < now.size(); ++i)
    if (!keepNow[i]) {
      MarkTiles(now[i].bounds);
      any = true;
    }
  // The old place of a shape that went or moved must be marked too, or its pixels would stay on
  // the picture.
  for (size_t i = 0; i < before.size(); ++i)
    if (!keepBefore[i]) {
      MarkTiles(before[i].bounds);
      any = true;
    }
  return any;
}

std::vector<ClipRect> FrameSkipBackend::MarkedRects() const {
  // Runs of marked tiles along each row; a run the same as the one above it extends that one.
  std::vector<ClipRect> rects;
  std::vector<std::pair<int, int>> open;  // (x0 tile, rect index) of the runs of the row above
  for (int ty = 0; ty < tilesY_; ++ty) {
    std::vector<std::pair<int, int>> next;
    const uint8_t* row = tiles_.data() + static_cast<size_t>(ty) * tilesX_;
    for (int tx = 0; tx < tilesX_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int t0 = tx;
      while (tx < tilesX_ && row[tx]) ++tx;
      // The last tile may stick out past the picture, so the run is cut at its edge.
      const int x = t0 * kTile, w = std::min(frame_.w, tx * kTile) - x;
      const int y = ty * kTile, h = std::min(frame_.h, (ty + 1) * kTile) - y;
      int index = -1;
      // Only a run with the same start and width continues a rectangle. Tiles 2 and 3 marked in
      // rows 1 and 2 give one rectangle at 32, 16 of 32 by 32 pixels.
      for (auto [ox, oi] : open)
        if (ox == t0 && rects[oi].w == w) index = oi;
      if (index >= 0) {
        rects[index].h += h;
      } else {
        index = static_cast<int>(rects.size());
        rects.push_back(ClipRect{x, y, w, h});
      }
      next.emplace_back(t0, index);
    }
    open.swap(next);
  }
  return rects;
}

bool FrameSkipBackend::TakeQuadsWhole(std::vector<ClipRect>& areas) const {
  auto box = [](const ClipRect& a, const ClipRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return ClipRect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
  };
  for (int round = 0; round < 16; ++round) {
    bool grew = false;
    for (const Shape& s : frame_.shapes) {
      if (!s.upright) continue;
      ClipRect whole = s.bounds;
      int touched = 0;
      bool inside = false;
      for (const ClipRect& r : areas)
        if (!Empty(Intersect(r, s.bounds))) {
          ++touched;
          inside = Intersect(r, s.bounds) == s.bounds;
          whole = box(whole, r);
        }
      // An untouched quad needs nothing, nor does one wholly inside the only area it touches.
      if (touched == 0 || (touched == 1 && inside)) continue;
      // The touched areas give way to one box around them and the quad: a quad from x 10 to 30 and
      // an area from 16 to 32 become an area from 10 to 32.
      areas.erase(std::remove_if(areas.begin(), areas.end(),
                                 [&](const ClipRect& r) { return !Empty(Intersect(r, s.bounds)); }),
                  areas.end());
      areas.push_back(whole);
      grew = true;
    }
    // Areas are drawn one after the other, each from the clear colour up: they must not overlap.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < areas.size() && !merged; ++i)
        for (size_t j = i + 1; j < areas.size() && !merged; ++j)
          if (!Empty(Intersect(areas[i], areas[j]))) {
            areas[i] = box(areas[i], areas[j]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
            merged = grew = true;
          }
    }
    if (!grew) return true;
  }
  // Still growing after 16 rounds; EndFrame then draws the whole picture.
  return false;
}

void FrameSkipBackend::EndFrame() {
  // A shape is drawn with its texture as it is now, whenever in the frame it was recorded.
  for (Shape& s : frame_.shapes) {
    auto it = s.tex ? versions_.find(s.tex) : versions_.end();
    s.texVersion = it != versions_.end() ? it->second : 0;
    s.hash = HashValue(s.dataHash, s.texVersion);
  }
  // With another size or clear colour, or a forced frame, the old picture cannot be built upon,
  // even if the shapes are equal.
  const bool sameTarget = !force_ && frame_.w == previous_.w && frame_.h == previous_.h &&
                          std::memcmp(&frame_.clear, &previous_.clear, sizeof frame_.clear) == 0;
  // A target that draws every frame whole needs only to know whether anything changed.
  const bool changed = inner_.keepsPicture() ? MarkChanges() : !SameShapes();
  if (sameTarget && !changed) {
    ++skipped_;
    return;
  }
  std::vector<ClipRect> rects;
  // An area is restored by filling it with the clear colour, which can stand in for a real clear
  // only if that colour is opaque.
  bool partial = sameTarget && inner_.keepsPicture() && frame_.clear.a == 255;
  if (partial) {
    rects = MarkedRects();
    partial = TakeQuadsWhole(rects);
  }
  if (partial) {
    int64_t area = 0;
    for (const ClipRect& r : rects) area += static_cast<int64_t>(r.w) * r.h;
    const int64_t whole = std::max<int64_t>(1, static_cast<int64_t>(frame_.w) * frame_.h);
    lastShare_ = static_cast<double>(area) / static_cast<double>(whole);
    // Most of the picture: drawing it whole costs no more.
    partial = lastShare_ < 0.6;
  }
  if (partial) {
    inner_.BeginPartialFrame();
    // A frame starts without a clip, so the remembered state is reset to match; otherwise
    // SetInnerClip could leave out a call that is needed.
    innerClipped_ = false;
    for (const ClipRect& r : rects) {
      // The clip comes before the fill and the replay, so that shapes reaching past the area leave
      // the pixels around it alone.
      SetInnerClip(true, r);
      inner_.FillRect(r, frame_.clear);
      Replay(&r);
    }
    ++partial_;
  } else {
    inner_.BeginFrame(frame_.clear);
    innerClipped_ = false;
    Replay(nullptr);
    lastShare_ = 1.0;
  }
  SetInnerClip(false, ClipRect{});
  if (partial)
    inner_.EndPartialFrame(rects);
  else
    inner_.EndFrame();
  ++drawn_;
  shareSum_ += lastShare_;
  force_ = false;
  // The frame just drawn becomes the one to compare with, and the older record's storage is reused
  // by the next BeginFrame.
  std::swap(previous_, frame_);
}

// Leaves out calls that would change nothing. While the clip is off, its rectangle is not
// compared.
void FrameSkipBackend::SetInnerClip(bool on, const ClipRect& clip) {
  if (on == innerClipped_ && (!on || clip == innerClip_)) return;
  inner_.SetClip(on ? &clip : nullptr);
  innerClipped_ = on;
  innerClip_ = clip;
}

// Draws the recorded shapes in order, either all of them or, given an area, those whose bounds
// reach into it, with their clips narrowed to it.
void FrameSkipBackend::Replay(const ClipRect* area) {
  // Consecutive shapes of the same texture, blend and clip go down as one call.
  TextureId tex = 0;
  BlendMode blend = BlendMode::Alpha;
  bool on = false;
  ClipRect clip;
  auto flush = [&] {
    if (batchIndices_.empty()) return;
    SetInnerClip(on, clip);
    inner_.DrawTriangles(tex, batchVertices_.data(), static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                         static_cast<int>(batchIndices_.size()), blend);
    batchVertices_.clear();
    batchIndices_.clear();
  };
  for (const Shape& s : frame_.shapes) {
    bool sOn = s.clipped;
    ClipRect sClip = s.clip;
    if (area) {
      if (!Overlap(s.bounds, *area)) continue;
      sOn = true;
      sClip = s.clipped ? Intersect(s.clip, *area) : *area;
      if (Empty(sClip)) continue;
    }
    if (s.fill) {
      // The gathered triangles were recorded earlier, so they must be drawn before the rectangle
      // goes over them.
      flush();
      SetInnerClip(sOn, sClip);
      inner_.FillRect(s.rect, s.color);
      continue;
    }
    // This has to run before the batch's texture, blend and clip are overwritten below, since
    // flush draws with them.
    if (!batchIndices_.empty() && (s.tex != tex || s.blend != blend || sOn != on || (on && !(sClip == clip))))
      flush();
    tex = s.tex;
    blend = s.blend;
    on = sOn;
    clip = sClip;
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), frame_.vertices.begin() + s.firstVertex,
                          frame_.vertices.begin() + s.firstVertex + s.vertexCount);
    // Shifts the shape's indices past the vertices already gathered: with 4 in the batch, 0 1 2
    // becomes 4 5 6.
    for (uint32_t i = 0; i < s.indexCount; ++i) batchIndices_.push_back(base + frame_.indices[s.firstIndex + i]);
  }
  // The last batch has no following shape to trigger its drawing.
  flush();
}

}  // namespace eng
