/*
 * Creates, refreshes and destroys backend textures keyed by picture id; TextureFor stamps an entry
 * with the current frame and Evict reads that stamp, so a texture id should be fetched again for
 * each frame that draws with it.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/render/RenderParts.h"

namespace eng::render {

TextureId TextureCache::TextureFor(const PixelImagePtr& img) {
  if (!img || img->width() <= 0 || img->height() <= 0) return 0;
  TexEntry& e = textures[img->id()];
  // A new size needs a new texture, since UpdateTexture is given pixels only, without dimensions.
  if (e.id && (e.w != img->width() || e.h != img->height())) {
    backend.DestroyTexture(e.id);
    e.id = 0;
  }
  if (!e.id) {
    e.id = backend.CreateTexture(img->width(), img->height(), img->data());
    e.version = img->version();
    e.w = img->width();
    e.h = img->height();
    e.image = img;
  } else if (e.version != img->version()) {
    backend.UpdateTexture(e.id, img->data());
    e.version = img->version();
  }
  e.lastFrame = frame;
  return e.id;
}

PixelImagePtr TextureCache::Circle(int r) {
  r = std::clamp(r, 1, 256);
  auto it = circles.find(r);
  if (it != circles.end()) return it->second;
  int s = 2 * r + 2;
  auto img = std::make_shared<PixelImage>(s, s);
  img->FillCircle(s * 0.5f, s * 0.5f, s * 0.5f, Color32{255, 255, 255, 255});
  circles[r] = img;
  return img;
}

void TextureCache::Evict() {
  for (auto it = textures.begin(); it != textures.end();) {
    // Discs are held by circles, so until ClearCircles their textures leave here only by going
    // stale.
    bool gone = it->second.image.expired();
    bool stale = frame - it->second.lastFrame > kEvictFrames;
    if (gone || stale) {
      if (it->second.id) backend.DestroyTexture(it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::ReleaseAll() {
  for (auto& [k, t] : textures)
    if (t.id) backend.DestroyTexture(t.id);
  textures.clear();
}

}  // namespace eng::render
