#include "engine/render/FrameSkipBackend.h"

#include <cstring>

namespace eng {

template <class T>
void FrameSkipBackend::Put(const T& value) {
  PutBytes(&value, sizeof value);
}

void FrameSkipBackend::PutBytes(const void* data, size_t size) {
  if (size == 0) return;
  const size_t at = frame_.size();
  frame_.resize(at + size);
  std::memcpy(frame_.data() + at, data, size);
}

void FrameSkipBackend::BeginFrame(Color32 clear) {
  frame_.clear();
  Put(clear);
}

TextureId FrameSkipBackend::CreateTexture(int w, int h, const uint8_t* rgba) {
  changed_ = true;
  return inner_.CreateTexture(w, h, rgba);
}

void FrameSkipBackend::UpdateTexture(TextureId tex, const uint8_t* rgba) {
  changed_ = true;
  inner_.UpdateTexture(tex, rgba);
}

void FrameSkipBackend::DestroyTexture(TextureId tex) {
  // A later texture may get the same id with other pixels; CreateTexture marks that.
  inner_.DestroyTexture(tex);
}

void FrameSkipBackend::SetClip(const ClipRect* clip) {
  if (clip) {
    Put(Op::Clip);
    Put(*clip);
  } else {
    Put(Op::NoClip);
  }
}

void FrameSkipBackend::DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
  Put(Op::Triangles);
  Put(tex);
  Put(blend);
  Put(vertexCount);
  Put(indexCount);
  PutBytes(vertices, sizeof(Vertex2D) * static_cast<size_t>(vertexCount));
  PutBytes(indices, sizeof(int) * static_cast<size_t>(indexCount));
}

void FrameSkipBackend::FillRect(const ClipRect& rect, Color32 color) {
  Put(Op::Fill);
  Put(rect);
  Put(color);
}

void FrameSkipBackend::EndFrame() {
  const bool same = !force_ && !changed_ && width() == previousW_ && height() == previousH_ &&
                    frame_.size() == previous_.size() &&
                    std::memcmp(frame_.data(), previous_.data(), frame_.size()) == 0;
  if (same) {
    ++skipped_;
    return;
  }
  Replay();
  inner_.EndFrame();
  ++drawn_;
  force_ = false;
  changed_ = false;
  previousW_ = width();
  previousH_ = height();
  previous_.swap(frame_);
}

void FrameSkipBackend::Replay() {
  const uint8_t* p = frame_.data();
  const uint8_t* end = p + frame_.size();
  auto take = [&](auto& out) {
    std::memcpy(&out, p, sizeof out);
    p += sizeof out;
  };
  Color32 clear;
  take(clear);
  inner_.BeginFrame(clear);
  // Vertices and indices are copied out: the recorded bytes need not be aligned for them.
  std::vector<Vertex2D> verts;
  std::vector<int> idx;
  while (p < end) {
    Op op;
    take(op);
    switch (op) {
      case Op::Clip: {
        ClipRect c;
        take(c);
        inner_.SetClip(&c);
        break;
      }
      case Op::NoClip: inner_.SetClip(nullptr); break;
      case Op::Triangles: {
        TextureId tex;
        BlendMode blend;
        int nv, ni;
        take(tex);
        take(blend);
        take(nv);
        take(ni);
        verts.resize(static_cast<size_t>(nv));
        idx.resize(static_cast<size_t>(ni));
        std::memcpy(verts.data(), p, sizeof(Vertex2D) * verts.size());
        p += sizeof(Vertex2D) * verts.size();
        std::memcpy(idx.data(), p, sizeof(int) * idx.size());
        p += sizeof(int) * idx.size();
        inner_.DrawTriangles(tex, verts.data(), nv, idx.data(), ni, blend);
        break;
      }
      case Op::Fill: {
        ClipRect r;
        Color32 c;
        take(r);
        take(c);
        inner_.FillRect(r, c);
        break;
      }
    }
  }
}

}  // namespace eng
