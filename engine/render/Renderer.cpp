#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/render/Backend2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FxFaces.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiLayout.h"

namespace eng {

namespace {

constexpr int kMaxPoly = 16;
// Cached pictures not drawn for this many frames are released.
constexpr int64_t kEvictFrames = 180;

struct ScreenPoly {
  int count = 0;
  Vec2 p[kMaxPoly];
  Vec2 uv[kMaxPoly];
};

Color32 ToColor32(const Color& c) { return c.ToColor32(); }

// Sutherland-Hodgman against one screen edge: keep s*(p[axis]) <= s*limit.
void ClipScreenEdge(ScreenPoly& poly, int axis, float limit, bool keepLess) {
  ScreenPoly out;
  for (int i = 0; i < poly.count; ++i) {
    const Vec2& a = poly.p[i];
    const Vec2& b = poly.p[(i + 1) % poly.count];
    float da = keepLess ? limit - a[axis] : a[axis] - limit;
    float db = keepLess ? limit - b[axis] : b[axis] - limit;
    if (da >= 0.f && out.count < kMaxPoly) {
      out.p[out.count] = a;
      out.uv[out.count++] = poly.uv[i];
    }
    if ((da >= 0.f) != (db >= 0.f) && out.count < kMaxPoly) {
      float t = da / (da - db);
      out.p[out.count] = a + (b - a) * t;
      out.uv[out.count++] = poly.uv[i] + (poly.uv[(i + 1) % poly.count] - poly.uv[i]) * t;
    }
  }
  poly = out;
}

}  // namespace

struct Renderer::Impl {
  explicit Impl(Backend2D& b) : backend(b) {}
  ~Impl() { ReleaseAll(); }

  Backend2D& backend;
  Stats stats;
  int64_t frame = 0;
  float width = 1.f, height = 1.f;

  // ---- textures of pictures
  struct TexEntry {
    TextureId id = 0;
    uint32_t version = 0;
    int w = 0, h = 0;
    std::weak_ptr<PixelImage> image;
    int64_t lastFrame = 0;
  };
  std::unordered_map<uint64_t, TexEntry> textures;

  struct TextEntry {
    PixelImagePtr image;
    int64_t lastFrame = 0;
  };
  std::unordered_map<std::string, TextEntry> texts;
  std::unordered_map<std::string, TextLayoutResult> layouts;
  std::unordered_map<std::string, int64_t> layoutUse;
  std::unordered_map<int, PixelImagePtr> circles;

  // ---- batching
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  TextureId batchTex = 0;
  BlendMode batchBlend = BlendMode::Alpha;
  bool batchClipOn = false;
  ClipRect batchClip;
  bool backendClipOn = false;
  ClipRect backendClip;

  std::vector<Face3D> faces;

  void ReleaseAll() {
    for (auto& [k, t] : textures)
      if (t.id) backend.DestroyTexture(t.id);
    textures.clear();
    texts.clear();
    layouts.clear();
    layoutUse.clear();
  }

  TextureId TextureFor(const PixelImagePtr& img) {
    if (!img || img->width() <= 0 || img->height() <= 0) return 0;
    TexEntry& e = textures[img->id()];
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

  void Evict() {
    for (auto it = texts.begin(); it != texts.end();)
      it = (frame - it->second.lastFrame > kEvictFrames) ? texts.erase(it) : std::next(it);
    for (auto it = layoutUse.begin(); it != layoutUse.end();) {
      if (frame - it->second > kEvictFrames) {
        layouts.erase(it->first);
        it = layoutUse.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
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

  // A white disc of radius r pixels in a (2r+2)-pixel square, for rounded corners.
  PixelImagePtr Circle(int r) {
    r = std::clamp(r, 1, 256);
    auto it = circles.find(r);
    if (it != circles.end()) return it->second;
    int s = 2 * r + 2;
    auto img = std::make_shared<PixelImage>(s, s);
    img->FillCircle(s * 0.5f, s * 0.5f, s * 0.5f, Color32{255, 255, 255, 255});
    circles[r] = img;
    return img;
  }

  // ---- batching

  void ApplyClip() {
    if (batchClipOn != backendClipOn || (batchClipOn && !(batchClip == backendClip))) {
      backend.SetClip(batchClipOn ? &batchClip : nullptr);
      backendClipOn = batchClipOn;
      backendClip = batchClip;
    }
  }

  void Flush() {
    if (indices.empty()) return;
    ApplyClip();
    backend.DrawTriangles(batchTex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                          static_cast<int>(indices.size()), batchBlend);
    ++stats.drawCalls;
    verts.clear();
    indices.clear();
  }

  static bool IsUprightRect(const ScreenPoly& p) {
    for (int i = 0; i < 4; ++i) {
      const Vec2& a = p.p[i];
      const Vec2& b = p.p[(i + 1) % 4];
      if (std::fabs(a.x - b.x) > 1e-3f && std::fabs(a.y - b.y) > 1e-3f) return false;
    }
    return true;
  }

  void PushVertex(Vec2 p, Vec2 uv, Color32 c) {
    Vertex2D v;
    v.x = p.x;
    v.y = p.y;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    v.u = uv.x;
    v.v = uv.y;
    verts.push_back(v);
  }

  // Whether the picture on an upright screen rectangle is upright too: u grows with screen x and v
  // with screen y along every edge.
  static bool UprightTexture(const ScreenPoly& p) {
    for (int i = 0; i < 4; ++i) {
      int j = (i + 1) % 4;
      float dx = p.p[j].x - p.p[i].x, dy = p.p[j].y - p.p[i].y;
      float du = p.uv[j].x - p.uv[i].x, dv = p.uv[j].y - p.uv[i].y;
      if (std::fabs(dx) > 1e-3f && (du * dx < 0.f || std::fabs(dv) > 1e-6f)) return false;
      if (std::fabs(dy) > 1e-3f && (dv * dy < 0.f || std::fabs(du) > 1e-6f)) return false;
    }
    return true;
  }

  // One convex polygon in screen pixels, triangulated as a fan.
  void Emit(TextureId tex, const ClipRect* clip, const ScreenPoly& polyIn, const Color32* colors, Color32 color) {
    ScreenPoly poly;
    // Repeated points make zero-area triangles, which the software rasteriser mis-handles.
    Color32 cols[kMaxPoly];
    for (int i = 0; i < polyIn.count; ++i) {
      if (poly.count > 0 && glm::length(polyIn.p[i] - poly.p[poly.count - 1]) < 1e-3f) continue;
      if (colors) cols[poly.count] = colors[i];
      poly.uv[poly.count] = polyIn.uv[i];
      poly.p[poly.count++] = polyIn.p[i];
    }
    while (poly.count > 1 && glm::length(poly.p[0] - poly.p[poly.count - 1]) < 1e-3f) --poly.count;
    if (colors) colors = cols;
    if (poly.count < 3) return;
    // Keep coordinates in a sane range for the rasteriser; skip what is wholly off screen.
    Vec2 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < poly.count; ++i) {
      mn = glm::min(mn, poly.p[i]);
      mx = glm::max(mx, poly.p[i]);
    }
    if (mx.x < 0.f || mx.y < 0.f || mn.x > width || mn.y > height) return;
    float gx0 = -width, gy0 = -height, gx1 = 2.f * width, gy1 = 2.f * height;
    if (mn.x < gx0 || mn.y < gy0 || mx.x > gx1 || mx.y > gy1) {
      colors = nullptr;  // per-vertex colours are not carried through the cut
      ClipScreenEdge(poly, 0, gx0, false);
      if (poly.count >= 3) ClipScreenEdge(poly, 0, gx1, true);
      if (poly.count >= 3) ClipScreenEdge(poly, 1, gy0, false);
      if (poly.count >= 3) ClipScreenEdge(poly, 1, gy1, true);
      if (poly.count < 3) return;
    }
    bool clipOn = clip != nullptr;
    if (clipOn && (clip->w <= 0 || clip->h <= 0)) return;  // clipped away entirely
    // Plain opaque geometry overwrites instead of blending, and plain upright rectangles are
    // filled as such: both far cheaper on the software surface, and the same picture.
    bool plain = tex == 0;
    bool opaque = plain;
    if (colors) {
      for (int i = 0; i < poly.count && opaque; ++i) opaque = colors[i].a == 255;
    } else {
      opaque = opaque && color.a == 255;
    }
    if (plain && !colors && poly.count == 4 && IsUprightRect(poly)) {
      Flush();
      batchClipOn = clipOn;
      if (clipOn) batchClip = *clip;
      ApplyClip();
      int x0 = static_cast<int>(std::lround(std::max(mn.x, 0.f))),
          y0 = static_cast<int>(std::lround(std::max(mn.y, 0.f)));
      int x1 = static_cast<int>(std::lround(std::min(mx.x, width))),
          y1 = static_cast<int>(std::lround(std::min(mx.y, height)));
      if (x1 > x0 && y1 > y0) {
        backend.FillRect(ClipRect{x0, y0, x1 - x0, y1 - y0}, color);
        ++stats.drawCalls;
        stats.triangles += 2;
      }
      return;
    }
    BlendMode blend = opaque ? BlendMode::Opaque : BlendMode::Alpha;
    if (tex != batchTex || blend != batchBlend || clipOn != batchClipOn || (clipOn && !(*clip == batchClip)) ||
        verts.size() > 60000) {
      Flush();
      batchTex = tex;
      batchBlend = blend;
      batchClipOn = clipOn;
      if (clipOn) batchClip = *clip;
    }
    // SDL's software renderer draws a textured quad that is an upright rectangle on screen as a
    // scaled blit, which can mirror but not turn the picture: a label turned by 90 degrees came out
    // mirrored. Such quads, unless their picture is upright, are drawn as a fan around their
    // centre, which the rasteriser maps texel by texel.
    if (tex != 0 && !colors && poly.count == 4 && IsUprightRect(poly) && !UprightTexture(poly)) {
      Vec2 c(0.f), cu(0.f);
      for (int i = 0; i < 4; ++i) {
        c += poly.p[i];
        cu += poly.uv[i];
      }
      c *= 0.25f;
      cu *= 0.25f;
      int start = static_cast<int>(verts.size());
      PushVertex(c, cu, color);
      for (int i = 0; i < 4; ++i) PushVertex(poly.p[i], poly.uv[i], color);
      for (int i = 0; i < 4; ++i) {
        indices.push_back(start);
        indices.push_back(start + 1 + i);
        indices.push_back(start + 1 + (i + 1) % 4);
        ++stats.triangles;
      }
      return;
    }
    int base = static_cast<int>(verts.size());
    // Plain geometry carries no picture coordinates (they are left unset by its makers).
    for (int i = 0; i < poly.count; ++i)
      PushVertex(poly.p[i], tex ? poly.uv[i] : Vec2(0.f), colors ? colors[i] : color);
    for (int i = 1; i + 1 < poly.count; ++i) {
      indices.push_back(base);
      indices.push_back(base + i);
      indices.push_back(base + i + 1);
      ++stats.triangles;
    }
  }

  // ---- background

  void DrawBackground(const Camera* cam) {
    if (!cam || !cam->skyGradient) return;
    // Rows of plain colour: the same gradient as one shaded quad, at a fraction of the cost.
    int h = static_cast<int>(height), w = static_cast<int>(width);
    Color top = cam->skyTop, bottom = cam->skyHorizon;
    int y = 0;
    while (y < h) {
      float t = h > 1 ? (y + 0.5f) / h : 0.f;
      Color32 c = ToColor32(LerpColor(top, bottom, t));
      c.a = 255;
      int y1 = y + 1;
      // Rows of the same colour go in one rectangle.
      while (y1 < h) {
        Color32 n = ToColor32(LerpColor(top, bottom, (y1 + 0.5f) / h));
        n.a = 255;
        if (!(n == c)) break;
        ++y1;
      }
      backend.FillRect(ClipRect{0, y, w, y1 - y}, c);
      ++stats.drawCalls;
      y = y1;
    }
  }

  // ---- 3D

  struct Item {
    int layer;
    float depth;
    int order;
    ScreenPoly poly;
    Color32 color;
    TextureId tex;
  };
  std::vector<Item> items;

  void Draw3D(const Scene& scene, const Camera& cam) {
    Vec2 viewport(width, height);
    Mat4 view = cam.WorldToCameraMatrix();
    float f = cam.FocalPixels(viewport);
    float nearZ = std::max(1e-3f, cam.nearClipPlane);
    float farZ = std::max(nearZ * 2.f, cam.farClipPlane);
    RenderView rv;
    rv.position = cam.node()->position();
    rv.right = cam.node()->right();
    rv.up = cam.node()->up();
    rv.forward = cam.node()->forward();

    Vec3 lightDir = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
    Color lightColor = Color::White();
    float ambient = 0.55f, diffuse = 0.45f;
    if (const DirectionalLight* l = DirectionalLight::Find(&scene)) {
      lightDir = glm::normalize(l->Direction());
      lightColor = l->color;
      ambient = l->ambient;
      diffuse = l->intensity;
    }

    faces.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
      Node* n = r->node();
      if (!n || n->scene() != &scene || !r->isActiveAndEnabled()) continue;
      int layerBit = n->layer();
      if (layerBit >= 0 && layerBit < 32 && !((cam.cullingMask >> layerBit) & 1u)) continue;
      r->CollectFaces(rv, faces);
    }
    CollectFxFaces(scene, rv, faces);

    items.clear();
    int order = 0;
    for (const Face3D& face : faces) {
      ++order;
      Vec3 c(0.f);
      for (int k = 0; k < face.count; ++k) c += face.p[k];
      c /= static_cast<float>(face.count);
      bool front = glm::dot(face.normal, rv.position - c) > 0.f;
      if (!front && !face.doubleSided) continue;
      Vec3 n = front ? face.normal : -face.normal;
      Color col = face.color;
      if (face.lit) {
        float k = ambient + diffuse * std::max(0.f, glm::dot(n, -lightDir));
        col = Color(std::min(1.f, col.r * k * lightColor.r), std::min(1.f, col.g * k * lightColor.g),
                    std::min(1.f, col.b * k * lightColor.b), col.a);
      }
      // To camera space, clip at the near plane, project.
      Vec3 vp[kMaxPoly];
      Vec2 uv[kMaxPoly];
      int count = face.count;
      float depth = 0.f;
      bool anyFront = false, anyNear = false;
      for (int k = 0; k < count; ++k) {
        vp[k] = Vec3(view * Vec4(face.p[k], 1.f));
        uv[k] = face.uv[k];
        depth += vp[k].z;
        anyFront = anyFront || vp[k].z >= nearZ;
        anyNear = anyNear || vp[k].z <= farZ;
      }
      if (!anyFront || !anyNear) continue;
      depth = depth / count + face.offset;
      Vec3 cp[kMaxPoly];
      Vec2 cuv[kMaxPoly];
      int cc = 0;
      for (int k = 0; k < count; ++k) {
        const Vec3& a = vp[k];
        const Vec3& b = vp[(k + 1) % count];
        bool ina = a.z >= nearZ, inb = b.z >= nearZ;
        if (ina && cc < kMaxPoly) {
          cp[cc] = a;
          cuv[cc++] = uv[k];
        }
        if (ina != inb && cc < kMaxPoly) {
          float t = (nearZ - a.z) / (b.z - a.z);
          cp[cc] = a + (b - a) * t;
          cuv[cc++] = uv[k] + (uv[(k + 1) % count] - uv[k]) * t;
        }
      }
      if (cc < 3) continue;
      Item it;
      it.layer = face.layer;
      it.depth = depth;
      it.order = order;
      it.poly.count = cc;
      for (int k = 0; k < cc; ++k) {
        it.poly.p[k] = Vec2(width * 0.5f + cp[k].x / cp[k].z * f, height * 0.5f - cp[k].y / cp[k].z * f);
        it.poly.uv[k] = cuv[k];
      }
      it.color = ToColor32(col);
      it.tex = face.image ? TextureFor(face.image) : 0;
      items.push_back(it);
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.order < b.order;
    });
    for (const Item& it : items) {
      Emit(it.tex, nullptr, it.poly, nullptr, it.color);
      ++stats.faces;
    }
  }

  // ---- UI

  struct ElementView {
    const UiElement* e = nullptr;
    const Camera* cam = nullptr;  // world-space canvases
    Mat4 camView{1.f};
    float focal = 1.f;
    float nearZ = 0.01f;
    bool snap = false;  // axis-aligned screen-space element: snap labels to whole pixels
  };

  bool ToScreen(const ElementView& ev, Vec2 local, Vec2& out) const {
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

  bool ClipFor(const UiBatch& b, int clip, const ElementView& ev, ClipRect& out) {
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
      if (!ok) continue;
      acc = acc.Intersect(Rect::MinMax(mn, mx));
    }
    int x0 = static_cast<int>(std::floor(acc.x + 0.5f)), y0 = static_cast<int>(std::floor(acc.y + 0.5f));
    int x1 = static_cast<int>(std::floor(acc.xMax() + 0.5f)), y1 = static_cast<int>(std::floor(acc.yMax() + 0.5f));
    out = ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
  }

  void EmitLocal(const ElementView& ev, const std::vector<MeshPolygon>& polys, TextureId tex, const ClipRect* clip,
                 Color32 color) {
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

  void DrawImage(const ElementView& ev, const Image& img, const ClipRect* clip, float pixelScale) {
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
      UiMesh::Sliced(r, Vec4(radius), Vec4(0, 0, 1, 1), Vec4(0.5f), polys, true);
    } else {
      UiMesh::Quad(r, Vec4(0, 0, 1, 1), polys);
    }
    UiMesh::ApplyFill(img, r, polys);
    if (polys.empty()) return;
    EmitLocal(ev, polys, tex, clip, ToColor32(col));
    ++stats.uiElements;
  }

  const TextLayoutResult& LayoutFor(const Text& t, const TextLayoutParams& p, bool& ok) {
    std::string key = t.text();
    key += '\x1f';
    key += std::to_string(p.fontPx) + ',' + std::to_string(p.minPx) + ',' + std::to_string(p.maxPx) + ',' +
           std::to_string(static_cast<int>(p.width * 4)) + ',' + std::to_string(static_cast<int>(p.height * 4)) + ',' +
           (p.wrap ? 'w' : 'o') + (p.truncate ? 't' : 'o') + (p.bestFit ? 'b' : 'n') + (t.bold ? 'B' : 'r') + ',' +
           std::to_string(static_cast<int>(p.lineSpacing * 100));
    layoutUse[key] = frame;
    auto it = layouts.find(key);
    if (it != layouts.end()) {
      ok = true;
      return it->second;
    }
    FontLibrary& font = FontLibrary::Instance();
    bool bold = t.bold;
    TextLayoutResult r = TextLayout::Layout(
        t.text(), p, [&](std::string_view line, int px) { return static_cast<float>(font.LineWidth(line, px, bold)); },
        [&](int px) { return static_cast<float>(font.LineSkip(px)); });
    ok = true;
    return layouts[key] = std::move(r);
  }

  PixelImagePtr LineImage(const std::string& line, int px, bool bold, int outline) {
    std::string key = line;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline);
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastFrame = frame;
      return it->second.image;
    }
    PixelImagePtr img = FontLibrary::Instance().RenderLine(line, px, bold, outline);
    texts[key] = TextEntry{img, frame};
    return img;
  }

  PixelImagePtr OutlinedLineImage(const std::string& line, int px, bool bold, int outline, Color32 fill, Color32 rim) {
    std::string key = line;
    key += '\x1e';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outline) +
           Color::FromBytes(fill.r, fill.g, fill.b, fill.a).ToHex() +
           Color::FromBytes(rim.r, rim.g, rim.b, rim.a).ToHex();
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastFrame = frame;
      return it->second.image;
    }
    PixelImagePtr outer = LineImage(line, px, bold, outline);
    PixelImagePtr inner = LineImage(line, px, bold, 0);
    PixelImagePtr img;
    if (outer) {
      img = std::make_shared<PixelImage>(outer->width(), outer->height());
      for (int y = 0; y < outer->height(); ++y)
        for (int x = 0; x < outer->width(); ++x) img->Blend(x, y, rim, outer->Get(x, y).a / 255.f);
      if (inner)
        for (int y = 0; y < inner->height(); ++y)
          for (int x = 0; x < inner->width(); ++x)
            img->Blend(x + outline, y + outline, fill, inner->Get(x, y).a / 255.f);
    }
    texts[key] = TextEntry{img, frame};
    return img;
  }

  void DrawText(const ElementView& ev, const Text& t, const ClipRect* clip, float pixelScale) {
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
      float y = top + static_cast<float>(i) * lay.lineHeight + (lay.lineHeight - glyphH) * 0.5f;
      if (outline > 0) {
        // Rim and glyphs in one picture, coloured in advance: one textured quad, not two.
        Color32 fill = ToColor32(t.color() * t.tint()), rim = ToColor32(t.outlineColor);
        if (PixelImagePtr img = OutlinedLineImage(line, lay.fontPx, t.bold, outline, fill, rim)) {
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

  // A label image placed at (x, y) pixels from the top-left of the element's rectangle.
  void DrawGlyphs(const ElementView& ev, const PixelImagePtr& img, float x, float y, float ps, const ClipRect* clip,
                  Color32 color) {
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
      Vec2 d = Vec2(std::round(sp.p[1].x), std::round(sp.p[1].y)) - sp.p[1];
      for (int i = 0; i < sp.count; ++i) sp.p[i] += d;
      Emit(tex, clip, sp, nullptr, color);
      return;
    }
    EmitLocal(ev, {q}, tex, clip, color);
  }

  void DrawUi(const Scene& scene, const Camera* renderCam) {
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

  // A line of text in the top-left corner over everything (the window's F3 overlay).
  std::string overlay;
  void DrawOverlay() {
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
    Emit(0, nullptr, quad(x - 4.f, y - 3.f, x + w + 4.f, y + h + 3.f), nullptr, Color32{0, 0, 0, 150});
    Emit(TextureFor(img), nullptr, quad(x, y, x + w, y + h), nullptr, Color32{255, 255, 255, 255});
  }

  void Render(Scene& scene, const Camera* cam) {
    ++frame;
    stats = Stats();
    width = static_cast<float>(std::max(1, backend.width()));
    height = static_cast<float>(std::max(1, backend.height()));
    UiLayout::Run(scene, Vec2(width, height));
    Color32 bg = cam ? ToColor32(cam->backgroundColor) : Color32{0, 0, 0, 255};
    bg.a = 255;
    backend.BeginFrame(bg);
    backendClipOn = false;
    batchClipOn = false;
    batchTex = 0;
    batchBlend = BlendMode::Alpha;
    DrawBackground(cam);
    if (cam && cam->node()) Draw3D(scene, *cam);
    DrawUi(scene, cam);
    DrawOverlay();
    Flush();
    backend.SetClip(nullptr);
    backendClipOn = false;
    backend.EndFrame();
    Evict();
    stats.textures = static_cast<int>(textures.size());
    stats.textCacheSize = static_cast<int>(texts.size());
  }
};

Renderer::Renderer(Backend2D& backend) : impl_(std::make_unique<Impl>(backend)) {}
Renderer::~Renderer() = default;

void Renderer::Render(Scene& scene) { impl_->Render(scene, Camera::Main(&scene)); }
void Renderer::Render(Scene& scene, const Camera* camera) { impl_->Render(scene, camera); }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }
Backend2D& Renderer::backend() const { return impl_->backend; }
void Renderer::SetOverlay(std::string text) { impl_->overlay = std::move(text); }
void Renderer::ClearCaches() {
  impl_->ReleaseAll();
  impl_->circles.clear();
}

}  // namespace eng
