#pragma once
// A backend in front of another that keeps a frame's drawing until EndFrame and hands it on only
// when it differs from the frame before: a window showing the same picture frame after frame
// neither draws it again nor presents it. Textures go straight through; creating or changing one
// counts as a change. ForceNextFrame makes the next frame go through whatever it holds (a window
// uncovered or resized, a screenshot).
#include <cstdint>
#include <vector>

#include "engine/render/Backend2D.h"

namespace eng {

class FrameSkipBackend : public Backend2D {
 public:
  explicit FrameSkipBackend(Backend2D& inner) : inner_(inner) {}

  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  bool isSoftware() const override { return inner_.isSoftware(); }
  void BeginFrame(Color32 clear) override;
  void EndFrame() override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
  void UpdateTexture(TextureId tex, const uint8_t* rgba) override;
  void DestroyTexture(TextureId tex) override;
  void SetClip(const ClipRect* clip) override;
  void DrawTriangles(TextureId tex, const Vertex2D* vertices, int vertexCount, const int* indices, int indexCount,
                     BlendMode blend) override;
  void FillRect(const ClipRect& rect, Color32 color) override;
  bool ReadPixels(std::vector<uint8_t>& rgba) override { return inner_.ReadPixels(rgba); }

  void ForceNextFrame() { force_ = true; }
  // Frames handed on and frames skipped as unchanged, since the start.
  uint64_t framesDrawn() const { return drawn_; }
  uint64_t framesSkipped() const { return skipped_; }

 private:
  enum class Op : uint8_t { Clip, NoClip, Triangles, Fill };
  template <class T>
  void Put(const T& value);
  void PutBytes(const void* data, size_t size);
  void Replay();

  Backend2D& inner_;
  std::vector<uint8_t> frame_;     // this frame's commands
  std::vector<uint8_t> previous_;  // the last frame handed on
  int previousW_ = -1, previousH_ = -1;
  bool changed_ = true;  // textures made or changed since the last frame handed on
  bool force_ = true;
  uint64_t drawn_ = 0, skipped_ = 0;
};

}  // namespace eng
