/*
 * Turns canvas elements into screen polygons for the batcher. DrawUi fills an ElementView with the
 * projection data of a batch, then finds each element's clip box and hands the element to
 * DrawImage or DrawText. Those build geometry in the element's local space, y up, and ToScreen
 * maps it to pixels, y down. pixelScale, the pixels per local unit, ties the two together: labels
 * and corner discs are made at screen size and then placed in local units.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::render {

// Without a camera, world coordinates are already pixels with y up, so only y is flipped. With
// one, a view-space point (1, 0.5, 10) with focal 1000 in an 800 x 600 view lands at (500, 250).
// Returns false and leaves out unset for a point nearer than nearZ, which keeps the division away
// from zero and negative depths.
bool UiPass::ToScreen(const ElementView& ev, Vec2 local, Vec2& out) const {
  Vec4 w = ev.e->world * Vec4(local, 0.f, 1.f);
  if (!ev.cam) {
    out = Vec2(w.x, height - w.y);
    return true;
  }
  Vec3 v = Vec3(ev.camView * w);
  if (v.z < ev.nearZ) return false;
  out = Vec2(width * 0.5f + v.x / v.z * ev.focal, height * 0.5f - v.y / v.z * ev.focal);
  return true;
}

// Intersects the screen bounding boxes of the clip and its parents, starting from the whole view,
// so a rotated mask clips by its box and not its outline. False means the element has no clip.
bool UiPass::ClipFor(const UiBatch& b, int clip, const ElementView& ev, ClipRect& out) {
  if (clip < 0) return false;
  Rect acc(0.f, 0.f, width, height);
  for (int c = clip; c >= 0; c = b.clips[static_cast<size_t>(c)].parent) {
    const UiClip& cl = b.clips[static_cast<size_t>(c)];
    Vec2 mn(1e30f), mx(-1e30f);
    bool ok = true;
    for (Vec2 p : {cl.rect.min(), Vec2(cl.rect.x, cl.rect.yMax()), cl.rect.max(), Vec2(cl.rect.xMax(), cl.rect.y)}) {
      Vec4 w = cl.localToWorld * Vec4(p, 0.f, 1.f);
      Vec2 s;
      if (!ev.cam) {
        s = Vec2(w.x, height - w.y);
      } else {
        Vec3 v = Vec3(ev.camView * w);
        if (v.z < ev.nearZ) {
          ok = false;
          break;
        }
        s = Vec2(width * 0.5f + v.x / v.z * ev.focal, height * 0.5f - v.y / v.z * ev.focal);
      }
      mn = glm::min(mn, s);
      mx = glm::max(mx, s);
    }
    // A mask with a corner nearer than nearZ has no usable box, so it sets no limit and the walk
    // goes on to its parent.
    if (!ok) continue;
    acc = acc.Intersect(Rect::MinMax(mn, mx));
  }
  // Edges are rounded, not sizes, so masks sharing an edge meet on the same pixel: 10.4 to 20.6
  // becomes 10 to 21, width 11. A negative extent becomes 0.
  int x0 = static_cast<int>(std::floor(acc.x + 0.5f)), y0 = static_cast<int>(std::floor(acc.y + 0.5f));
  int x1 = static_cast<int>(std::floor(acc.xMax() + 0.5f)), y1 = static_cast<int>(std::floor(acc.yMax() + 0.5f));
  out = ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return true;
}

// A polygon with a corner nearer than nearZ is dropped whole, not cut at that plane.
void UiPass::EmitLocal(const ElementView& ev, const std::vector<MeshPolygon>& polys, TextureId tex,
                       const ClipRect* clip, Color32 color) {
  for (const MeshPolygon& mp : polys) {
    ScreenPoly sp;
    bool ok = true;
    for (size_t i = 0; i < mp.v.size() && sp.count < kMaxPoly; ++i) {
      if (!ToScreen(ev, mp.v[i].pos, sp.p[sp.count])) {
        ok = false;
        break;
      }
      sp.uv[sp.count++] = mp.v[i].uv;
    }
    if (ok) Emit(mp.solid ? 0 : tex, clip, sp, nullptr, color);
  }
}

// Geometry comes from a sprite with a picture, a procedural rounded panel, or a plain quad with
// texture 0. A sprite lacking a picture or size falls through to the last two.
void UiPass::DrawImage(const ElementView& ev, const Image& img, const ClipRect* clip, float pixelScale) {
  const UiElement& e = *ev.e;
  Color col = img.color() * img.tint();
  col.a *= e.alpha;
  if (col.a <= 0.001f) return;
  std::vector<MeshPolygon> polys;
  TextureId tex = 0;
  Rect r = e.rect;
  SpritePtr s = img.sprite();
  if (s && s->image && s->width > 0 && s->height > 0) {
    float pw = static_cast<float>(s->image->width()), ph = static_cast<float>(s->image->height());
    Vec4 uvRect(s->x / pw, s->y / ph, (s->x + s->width) / pw, (s->y + s->height) / ph);
    tex = TextureFor(s->image);
    if (img.type == ImageType::Sliced && s->HasBorder()) {
      Vec4 uvBorder(s->border.x / pw, s->border.y / ph, s->border.z / pw, s->border.w / ph);
      UiMesh::Sliced(r, s->border, uvRect, uvBorder, polys);
    } else {
      // r itself is replaced, so ApplyFill below measures the fill along the reduced picture and
      // not the element.
      if (img.preserveAspect && img.type != ImageType::Sliced) {
        const RectTransform* rt = img.rectTransform();
        r = UiMesh::PreserveAspect(r, static_cast<float>(s->width) / s->height, rt ? rt->pivot() : Vec2(0.5f));
      }
      UiMesh::Quad(r, uvRect, polys);
    }
  } else if (img.cornerRadius > 0.f && r.width > 0.f && r.height > 0.f) {
    float radius = std::min(img.cornerRadius, std::min(r.width, r.height) * 0.5f);
    int px = std::max(1, static_cast<int>(std::lround(radius * pixelScale)));
    tex = TextureFor(Circle(px));
    // uv borders of 0.5 put a quarter of the disc in each corner and stretch its middle row and
    // column along the edges.
    UiMesh::Sliced(r, Vec4(radius), Vec4(0, 0, 1, 1), Vec4(0.5f), polys, true);
  } else {
    UiMesh::Quad(r, Vec4(0, 0, 1, 1), polys);
  }
  UiMesh::ApplyFill(img, r, polys);
  if (polys.empty()) return;
  EmitLocal(ev, polys, tex, clip, ToColor32(col));
  ++stats.uiElements;
}

void UiPass::DrawText(const ElementView& ev, const Text& t, const ClipRect* clip, float pixelScale) {
  const UiElement& e = *ev.e;
  if (t.text().empty()) return;
  Color col = t.color() * t.tint();
  col.a *= e.alpha;
  if (col.a <= 0.001f) return;
  FontLibrary& font = FontLibrary::Instance();
  if (!font.Available()) return;
  float ps = pixelScale;
  if (ps <= 0.f) return;
  TextLayoutParams p;
  // Layout works in screen pixels so that glyphs are made at their final size: fontSize 20 at a
  // scale of 1.5 is laid out at 30 px.
  p.width = e.rect.width * ps;
  p.height = e.rect.height * ps;
  p.fontPx = std::max(1, static_cast<int>(std::lround(t.fontSize * ps)));
  if (p.fontPx < 3) return;  // too small to read
  p.fontPx = std::min(p.fontPx, 400);
  p.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
  p.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
  p.bestFit = t.bestFit;
  p.minPx = std::max(1, static_cast<int>(std::lround(t.minSize * ps)));
  p.maxPx = t.maxSize > 0 ? std::max(1, static_cast<int>(std::lround(t.maxSize * ps))) : 0;
  p.lineSpacing = t.lineSpacing;
  bool ok = false;
  const TextLayoutResult& lay = LayoutFor(t, p, ok);
  if (!ok || lay.lines.empty()) return;
  int outline = t.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * ps))) : 0;
  float fx = AnchorFractionX(t.alignment), fy = AnchorFractionFromTop(t.alignment);
  float glyphH = static_cast<float>(font.Height(lay.fontPx));
  float top = (p.height - lay.BlockHeight()) * fy;
  for (size_t i = 0; i < lay.lines.size(); ++i) {
    const std::string& line = lay.lines[i];
    if (line.empty()) continue;
    float x = (p.width - lay.widths[i]) * fx;
    // Centres the glyph height in the line: in a 40 px line, 30 px glyphs start 5 px lower.
    float y = top + static_cast<float>(i) * lay.lineHeight + (lay.lineHeight - glyphH) * 0.5f;
    if (outline > 0) {
      // Rim and glyphs in one picture, coloured in advance: one textured quad, not two.
      Color32 fill = ToColor32(t.color() * t.tint()), rim = ToColor32(t.outlineColor);
      if (PixelImagePtr img = OutlinedLineImage(line, lay.fontPx, t.bold, outline, fill, rim)) {
        // The picture already holds both colours, so the quad is white and carries only the
        // element's alpha; a fade therefore asks for the same picture each time.
        Color32 a{255, 255, 255, static_cast<uint8_t>(std::lround(std::clamp(e.alpha, 0.f, 1.f) * 255.f))};
        DrawGlyphs(ev, img, x - outline, y - outline, ps, clip, a);
        ++stats.textLines;
      }
      continue;
    }
    if (PixelImagePtr img = LineImage(line, lay.fontPx, t.bold, 0)) {
      DrawGlyphs(ev, img, x, y, ps, clip, ToColor32(col));
      ++stats.textLines;
    }
  }
  ++stats.uiElements;
}

// x and y are pixels right and down from the element's top left corner. Dividing by ps brings them
// to local units, and y is subtracted because local y points up.
void UiPass::DrawGlyphs(const ElementView& ev, const PixelImagePtr& img, float x, float y, float ps,
                        const ClipRect* clip, Color32 color) {
  const Rect& r = ev.e->rect;
  float left = r.x + x / ps, topY = r.yMax() - y / ps;
  float w = img->width() / ps, h = img->height() / ps;
  MeshPolygon q;
  q.v = {{{left, topY - h}, {0.f, 1.f}},
         {{left, topY}, {0.f, 0.f}},
         {{left + w, topY}, {1.f, 0.f}},
         {{left + w, topY - h}, {1.f, 1.f}}};
  TextureId tex = TextureFor(img);
  if (ev.snap) {
    // Whole pixels keep glyphs crisp on the software surface.
    ScreenPoly sp;
    for (auto& v : q.v) {
      ToScreen(ev, v.pos, sp.p[sp.count]);
      sp.uv[sp.count++] = v.uv;
    }
    // The top left corner is rounded and the others move by the same amount, which keeps the size:
    // (10.4, 20.7) goes to (10, 21), a shift of (-0.4, 0.3).
    Vec2 d = Vec2(std::round(sp.p[1].x), std::round(sp.p[1].y)) - sp.p[1];
    for (int i = 0; i < sp.count; ++i) sp.p[i] += d;
    Emit(tex, clip, sp, nullptr, color);
    return;
  }
  EmitLocal(ev, {q}, tex, clip, color);
}

void UiPass::DrawUi(const Scene& scene, const Camera* renderCam) {
  (void)scene;
  std::vector<UiBatch> batches = UiGraph::Collect(scene);
  Vec2 viewport(width, height);
  for (const UiBatch& b : batches) {
    ElementView ev;
    float pixelScale = 1.f;
    if (b.worldSpace) {
      // World canvases are seen through the camera that draws the scene (a canvas's own
      // camera only receives its pointer events).
      const Camera* cam = renderCam;
      if (!cam || !cam->node()) continue;
      ev.cam = cam;
      ev.camView = cam->WorldToCameraMatrix();
      ev.focal = cam->FocalPixels(viewport);
      ev.nearZ = std::max(1e-3f, cam->nearClipPlane);
      // The root canvas's depth sets one scale for the whole batch: focal 1000, depth 10 and a
      // canvas scale of 0.01 give 1 pixel per unit. The exit below also keeps that division from a
      // zero or negative depth.
      float depth = Vec3(ev.camView * Vec4(b.rootCanvas->node()->position(), 1.f)).z;
      if (depth <= ev.nearZ) continue;
      Vec3 ls = b.rootCanvas->node()->lossyScale();
      pixelScale = ev.focal / depth * std::fabs(ls.x);
    } else {
      pixelScale = b.rootCanvas->ScaleFor(viewport);
    }
    for (const UiElement& e : b.elements) {
      ev.e = &e;
      ev.snap = !ev.cam && std::fabs(e.world[0][1]) < 1e-6f && std::fabs(e.world[1][0]) < 1e-6f;
      ClipRect clip;
      bool clipped = ClipFor(b, e.clip, ev, clip);
      const ClipRect* cp = clipped ? &clip : nullptr;
      if (const auto* img = dynamic_cast<const Image*>(e.graphic))
        DrawImage(ev, *img, cp, pixelScale);
      else if (const auto* txt = dynamic_cast<const Text*>(e.graphic))
        DrawText(ev, *txt, cp, pixelScale);
    }
  }
}

void UiPass::DrawOverlay() {
  if (overlay.empty()) return;
  PixelImagePtr img = OutlinedLineImage(overlay, 16, true, 1, Color32{255, 255, 255, 255}, Color32{0, 0, 0, 255});
  if (!img) return;
  const float x = 8.f, y = 8.f, w = static_cast<float>(img->width()), h = static_cast<float>(img->height());
  auto quad = [](float x0, float y0, float x1, float y1) {
    ScreenPoly q;
    q.count = 4;
    q.p[0] = {x0, y0};
    q.p[1] = {x1, y0};
    q.p[2] = {x1, y1};
    q.p[3] = {x0, y1};
    q.uv[0] = {0.f, 0.f};
    q.uv[1] = {1.f, 0.f};
    q.uv[2] = {1.f, 1.f};
    q.uv[3] = {0.f, 1.f};
    return q;
  };
  // The dark plate goes first, to lie behind the text; for a 100 x 20 picture it spans (4, 5) to
  // (112, 31).
  Emit(0, nullptr, quad(x - 4.f, y - 3.f, x + w + 4.f, y + h + 3.f), nullptr, Color32{0, 0, 0, 150});
  Emit(TextureFor(img), nullptr, quad(x, y, x + w, y + h), nullptr, Color32{255, 255, 255, 255});
}

}  // namespace eng::render
