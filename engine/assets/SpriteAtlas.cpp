/*
 * Serves sprites by pack and name from a process-wide cache, making each on its first request.
 * Load finds or creates the pack entry, then MakeSprite tries three sources in turn: a PNG file,
 * the painted copy on disk, and the pack's recipe, which RecipeReader turns into a SpriteRecipe
 * for the painter. Recipe text is read when the pack is first touched but parsed only when
 * something needs it. Failures are cached as well, so a missing sprite costs one attempt until
 * ClearCache. The caches are plain statics without a lock; only the id counter is atomic.
 */
#include "engine/assets/SpriteAtlas.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets/JsonInternal.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteCache.h"
#include "engine/assets/SpritePaint.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using detail::Json;

constexpr int kDefaultSize = 96;
constexpr int kMaxSize = 2048;
// The longest chain of "like" links that is followed; it also ends chains that loop.
constexpr int kLikeDepth = 8;

// Shared by painted sprites and PNG files. Counting starts at 1, so 0 is not handed out.
std::atomic<uint64_t> g_nextId{1};

// Typed reads that fall back to the default on a missing key or a value of another type.
float Num(const Json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}
int Int(const Json& j, const char* key, int def) {
  auto it = j.find(key);
  // Only integer literals count: 8 is taken, 8.0 is a float to the JSON library and gives the
  // default.
  return it != j.end() && it->is_number_integer() ? it->get<int>() : def;
}
bool Bool(const Json& j, const char* key, bool def) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

// A pack or sprite name is one path segment: no separators, no "..", no hidden names.
bool SafeSegment(std::string_view s) {
  // The leading dot test covers "." and ".." as well as hidden names.
  if (s.empty() || s.front() == '.') return false;
  return s.find('/') == std::string_view::npos && s.find('\\') == std::string_view::npos &&
         s.find('\0') == std::string_view::npos;
}

// What is known of one pack. It owns its sprites through unique_ptr, so the raw pointers Load
// hands out stay valid while more sprites are added.
struct Pack {
  // The pack's recipe file is read at once but parsed only when a sprite is not on disk yet (a
  // start that finds every sprite in the cache never parses it).
  bool hasRecipeFile = false;
  // Emptied after the parse attempt; hasRecipeFile and recipesHash outlive it.
  std::optional<std::string> recipeText;  // the file's text until it is parsed
  uint64_t recipesHash = 0;               // of that text: painted sprites on disk are keyed on it
  bool parsed = false;
  std::optional<Json> recipes;  // the parsed recipe file, when it parsed
  std::map<std::string, std::unique_ptr<AtlasSprite>, std::less<>> sprites;  // nullptr: known missing
};

// The transparent comparator std::less<> allows lookups by string_view without building a string.
std::map<std::string, Pack, std::less<>>& PackCache() {
  static std::map<std::string, Pack, std::less<>> packs;
  return packs;
}

fs::path AtlasDir() { return fs::path(Resources::Root()) / "Atlas"; }
fs::path RecipeFile(const std::string& pack) { return AtlasDir() / (pack + ".json"); }

Pack& GetPack(const std::string& pack) {
  // The root is part of the key, so after SetRoot a pack of the same name gets its own entry
  // instead of sprites from the earlier folder. The separator keeps root and pack apart.
  std::string key = Resources::Root() + '\x1f' + pack;
  auto& packs = PackCache();
  auto it = packs.find(key);
  if (it != packs.end()) return it->second;
  // The entry is made even when no recipe file exists, so the disk is asked once per root and
  // pack. References into a std::map survive later insertions, which lets callers hold on to the
  // Pack.
  Pack& p = packs[key];
  fs::path file = RecipeFile(pack);
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    p.hasRecipeFile = true;
    p.recipeText = std::move(ss).str();
    // The hash covers the raw text, so any edit, even of white space, gives all painted sprites of
    // the pack new keys on disk.
    p.recipesHash = SpriteCache::Hash(*p.recipeText);
  }
  return p;
}

// The pack's parsed recipes (parsed on the first call); nullptr when it has none or they do not parse.
const Json* Recipes(const std::string& pack, Pack& p) {
  if (!p.parsed) {
    // Set before the attempt, so a broken file is logged once and not parsed again on each
    // request.
    p.parsed = true;
    if (p.recipeText) {
      std::string file = RecipeFile(pack).string();
      try {
        Json doc = Json::parse(*p.recipeText);
        // Code below indexes "sprites" on a const document without checking, which is only allowed
        // because this test has passed.
        if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
          Log::Error("Atlas " + pack + ": " + file + " must be an object with a \"sprites\" object");
        else
          p.recipes = std::move(doc);
      } catch (const std::exception& e) {
        Log::Error("Atlas " + pack + ": invalid JSON in " + file + ": " + e.what());
      }
      // The text has served its purpose, whether it parsed or not; only its hash is still needed
      // for cache keys.
      p.recipeText.reset();
    }
  }
  return p.recipes ? &*p.recipes : nullptr;
}

// Turns one recipe (after "like" is resolved) into painter terms, logging what it cannot use.
class RecipeReader {
 public:
  // packDoc is kept by reference and must outlive the reader. The name serves the log lines only;
  // Resolve takes its own.
  RecipeReader(const std::string& pack, const std::string& name, const Json& packDoc)
      : pack_(pack), name_(name), packDoc_(packDoc) {}

  // Returns a copy of a recipe with its "like" chain flattened, base first. If A is like B and B
  // is like C, the result starts as C, then takes B's keys, then A's, so the nearest definition
  // wins. nullopt means that the sprite or a link of its chain cannot be used.
  std::optional<Json> Resolve(const std::string& name, int depth) {
    const Json& sprites = packDoc_["sprites"];
    auto it = sprites.find(name);
    if (it == sprites.end()) return std::nullopt;
    if (!it->is_object()) {
      Error("the recipe of '" + name + "' is not an object");
      return std::nullopt;
    }
    auto like = it->find("like");
    if (like == it->end()) return *it;
    // Depth starts at 0, so eight links are followed; a sprite reached at depth 8 may end the
    // chain but not extend it. A loop therefore stops here instead of recursing forever.
    if (!like->is_string() || depth >= kLikeDepth) {
      Error("'like' of '" + name + "' must name another sprite of the pack, without loops");
      return std::nullopt;
    }
    auto base = Resolve(like->get<std::string>(), depth + 1);
    if (!base) {
      Error("'like' of '" + name + "' names '" + like->get<std::string>() + "', which is not in the pack");
      return std::nullopt;
    }
    Json merged = std::move(*base);
    for (auto e = it->begin(); e != it->end(); ++e) {
      if (e.key() == "like") continue;
      // Colours merge entry by entry, so a variant can recolour one name and inherit the rest.
      // Other keys replace the base value whole: a variant's "layers" array drops all inherited
      // layers.
      if (e.key() == "colors" && merged.contains("colors") && merged["colors"].is_object() && e->is_object()) {
        for (auto c = e->begin(); c != e->end(); ++c) merged["colors"][c.key()] = c.value();
        continue;
      }
      merged[e.key()] = e.value();
    }
    return merged;
  }

  // Fills out from a resolved recipe. False comes only from a size out of range, "layers" that is
  // not an array, or a recipe that ends up with no layer; other errors are logged, and the default
  // stays or the piece is dropped. The order matters: colors_ and unit_ must be set before shadow,
  // layers and glyph are read, since their colours and default widths depend on them.
  bool Read(const Json& r, SpriteRecipe& out) {
    colors_ = r.contains("colors") && r["colors"].is_object() ? r["colors"] : Json::object();
    int def = Int(packDoc_, "size", kDefaultSize);
    out.width = out.height = def;
    if (auto s = r.find("size"); s != r.end()) {
      if (s->is_number_integer()) {
        out.width = out.height = s->get<int>();
      } else if (s->is_array() && s->size() == 2 && (*s)[0].is_number_integer() && (*s)[1].is_number_integer()) {
        out.width = (*s)[0].get<int>();
        out.height = (*s)[1].get<int>();
      } else {
        Error("'size' must be a number of pixels or [width, height]");
      }
    }
    // Checked before anything is painted, because the size decides how much memory the canvas
    // takes. A malformed "size" has kept the pack's default and is tested as such.
    if (out.width < 1 || out.height < 1 || out.width > kMaxSize || out.height > kMaxSize) {
      Error("size " + std::to_string(out.width) + "x" + std::to_string(out.height) + " is out of range");
      return false;
    }
    // The shorter side is the measure for default widths and offsets: a 96x48 sprite uses 48.
    unit_ = static_cast<float>(std::min(out.width, out.height));

    if (auto b = r.find("border"); b != r.end()) {
      std::vector<int> v;
      // One number stands for all four sides.
      if (b->is_number_integer()) v.assign(4, b->get<int>());
      if (b->is_array() && b->size() == 4)
        for (auto& e : *b)
          if (e.is_number_integer()) v.push_back(e.get<int>());
      // Entries that are not integers were left out above, so they show up here as a wrong count.
      // The count must be tested first, since min_element of an empty vector has nothing to
      // dereference. In a sprite 96 wide, left 50 and right 50 make 100 and are refused.
      if (v.size() != 4 || *std::min_element(v.begin(), v.end()) < 0 || v[0] + v[2] > out.width ||
          v[1] + v[3] > out.height)
        Error("'border' must be [left, top, right, bottom] pixels inside the sprite");
      else
        out.border = {v[0], v[1], v[2], v[3]};
    }

    if (auto s = r.find("shadow"); s != r.end()) {
      if (s->is_boolean()) {
        if (s->get<bool>()) out.shadow = DefaultShadow();
      } else if (s->is_object()) {
        // An object starts from the default shadow, so it need only name what differs. A field of
        // the wrong type keeps its default, except the colour, which is logged and turns magenta.
        ShadowDesc sh = DefaultShadow();
        if (auto o = s->find("offset");
            o != s->end() && o->is_array() && o->size() == 2 && (*o)[0].is_number() && (*o)[1].is_number())
          sh.offset = Vec2((*o)[0].get<float>(), (*o)[1].get<float>());
        if (auto c = s->find("color"); c != s->end()) sh.color = Color(*c, "shadow color");
        if (auto bl = s->find("blur"); bl != s->end() && bl->is_number_integer())
          sh.blur = std::clamp(bl->get<int>(), 0, 8);
        out.shadow = sh;
      } else {
        Error("'shadow' must be true, false or an object");
      }
    }

    // "layers" wins over "shape"; without it the recipe object itself is read as its single layer.
    if (auto layers = r.find("layers"); layers != r.end()) {
      if (!layers->is_array()) {
        Error("'layers' must be an array");
        return false;
      }
      for (auto& l : *layers) ReadLayer(l, out);
    } else if (r.contains("shape")) {
      ReadLayer(r, out);
    }

    // The glyph goes in last, so it is painted on top of the other layers. Because the check for
    // empty layers comes after it, a recipe with nothing but a glyph is valid.
    if (auto g = r.find("glyph"); g != r.end()) {
      if (!g->is_string()) {
        Error("'glyph' must be a text");
      } else {
        LayerDesc text;
        text.shape.kind = ShapeKind::Text;
        text.shape.text = g->get<std::string>();
        // A character missing from the font is only reported here; the painter leaves it out and
        // draws the rest of the text.
        for (char c : text.shape.text)
          if (!StrokeFontHas(c)) Error(std::string("the glyph font has no '") + c + "'");
        text.shape.box = Vec4(0.24f, 0.22f, 0.76f, 0.78f);
        if (auto b = r.find("glyphBox"); b != r.end()) ReadBox(*b, text.shape.box);
        text.shape.weight = Num(r, "glyphWeight", 0.2f);
        text.color = r.contains("glyphColor") ? Color(r["glyphColor"], "glyphColor") : Rgba{1, 1, 1, 1};
        if (r.contains("glyphOutline")) {
          text.outline = Color(r["glyphOutline"], "glyphOutline");
          // A fortieth of the shorter side, at least 1.5 pixels: 2.4 for a size of 96, while 48
          // would give 1.2 and is raised to 1.5.
          text.outlineWidth = Num(r, "glyphOutlineWidth", std::max(1.5f, unit_ / 40.f));
          // Drawn outside, the outline does not eat into the thin strokes of the glyph.
          text.outlineOutside = true;
        }
        out.layers.push_back(std::move(text));
      }
    }
    if (out.layers.empty()) {
      Error("the recipe has no layers");
      return false;
    }
    return true;
  }

 private:
  // Scales with unit_: a 96 pixel sprite gets an offset of 3 down and blur 2; one of 48 gets 1.5
  // rounded to 2, and blur 1.
  ShadowDesc DefaultShadow() const {
    ShadowDesc sh;
    sh.offset = Vec2(0.f, std::max(1.f, std::round(unit_ / 32.f)));
    sh.blur = unit_ >= 64.f ? 2 : 1;
    return sh;
  }

  void Error(const std::string& what) { Log::Error("Atlas " + pack_ + ": sprite '" + name_ + "': " + what); }

  // Turns a hex text or a colour name into a colour. It does not fail: what cannot be resolved is
  // logged and comes back as magenta, so the layer is still painted.
  Rgba Color(const Json& v, const std::string& what) {
    static const Rgba kMagenta{1, 0, 1, 1};  // loud on screen, so a bad colour is noticed
    if (!v.is_string()) {
      Error(what + " must be \"#RRGGBB\", \"#RRGGBBAA\" or a palette name");
      return kMagenta;
    }
    std::string s = v.get<std::string>();
    // Names may point to other names. The recipe's own colours are asked before the pack's palette
    // at each hop, so "accent" -> "gold" -> "#FFCC00" takes two hops. The limit of four ends names
    // that refer to each other in a circle.
    for (int hop = 0; hop < 4 && !s.empty() && s[0] != '#'; ++hop) {
      std::string key = s;
      if (auto it = colors_.find(key); it != colors_.end() && it->is_string()) {
        s = it->get<std::string>();
        continue;
      }
      auto pal = packDoc_.find("palette");
      if (pal != packDoc_.end() && pal->is_object()) {
        if (auto it = pal->find(key); it != pal->end() && it->is_string()) {
          s = it->get<std::string>();
          continue;
        }
      }
      break;
    }
    // A name that is still unresolved has no '#', so the parser rejects it and the line below
    // reports the value as written in the recipe.
    if (auto c = ParseHexColor(s)) return *c;
    Error(what + ": unknown colour '" + v.get<std::string>() + "'");
    return kMagenta;
  }

  // Reads into a local first, so the caller's box changes only when all four numbers are good and
  // otherwise keeps its default. Reversed corners are accepted; the painter swaps them.
  bool ReadBox(const Json& b, Vec4& box) {
    if (!b.is_array() || b.size() != 4) {
      Error("'box' must be [x0, y0, x1, y1] fractions of the sprite");
      return false;
    }
    Vec4 v;
    for (int i = 0; i < 4; ++i) {
      if (!b[i].is_number()) {
        Error("'box' must hold numbers");
        return false;
      }
      v[i] = b[i].get<float>();
    }
    box = v;
    return true;
  }

  // Reads the geometry of a layer or of a clip. False means that the shape cannot be drawn at all;
  // a bad box is logged and the default box is used.
  bool ReadShape(const Json& j, ShapeDesc& s) {
    auto kind = j.find("shape");
    if (kind == j.end() || !kind->is_string()) {
      Error("a layer has no \"shape\"");
      return false;
    }
    auto k = ParseShapeKind(kind->get<std::string>());
    if (!k) {
      Error("unknown shape '" + kind->get<std::string>() + "'");
      return false;
    }
    s.kind = *k;
    if (auto b = j.find("box"); b != j.end()) ReadBox(*b, s.box);
    s.radius = Num(j, "radius", 0.f);
    s.width = Num(j, "width", 0.f);
    // For a gear these two are the number of teeth and their depth, for a star the number of
    // points and the inner radius, hence the different defaults.
    s.count = Int(j, "count", s.kind == ShapeKind::Gear ? 8 : 5);
    s.inner = Num(j, "inner", s.kind == ShapeKind::Gear ? 0.22f : 0.5f);
    s.rotate = Num(j, "rotate", 0.f);
    s.from = Num(j, "from", 0.f);
    s.to = Num(j, "to", 360.f);
    s.closed = Bool(j, "closed", false);
    s.weight = Num(j, "weight", 0.17f);
    if (auto t = j.find("text"); t != j.end() && t->is_string()) s.text = t->get<std::string>();
    // One bad point rejects the whole shape, since an outline with a point left out would be a
    // different figure.
    if (auto p = j.find("points"); p != j.end()) {
      bool ok = p->is_array();
      if (ok)
        for (auto& pt : *p) {
          if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
            ok = false;
            break;
          }
          s.points.emplace_back(pt[0].get<float>(), pt[1].get<float>());
        }
      if (!ok) {
        Error("'points' must be [[x, y], ...] fractions of the box");
        return false;
      }
    }
    if (s.kind == ShapeKind::Polygon && s.points.size() < 3) {
      Error("a polygon needs at least three points");
      return false;
    }
    if (s.kind == ShapeKind::Stroke && s.points.empty()) {
      Error("a stroke needs points");
      return false;
    }
    return true;
  }

  // Appends one layer, or logs and drops it, so a faulty layer does not cost the sprite its
  // others.
  void ReadLayer(const Json& j, SpriteRecipe& out) {
    if (!j.is_object()) {
      Error("a layer is not an object");
      return;
    }
    LayerDesc layer;
    if (!ReadShape(j, layer.shape)) return;
    if (auto c = j.find("color"); c != j.end()) layer.color = Color(*c, "color");
    if (auto c = j.find("color2"); c != j.end()) layer.color2 = Color(*c, "color2");
    if (auto c = j.find("outline"); c != j.end()) {
      layer.outline = Color(*c, "outline");
      // A 96 pixel sprite gets 4 pixels by default; small ones get no less than 2.
      layer.outlineWidth = Num(j, "outlineWidth", std::max(2.f, std::round(unit_ / 24.f)));
    }
    layer.outlineOutside = Bool(j, "outlineOutside", layer.shape.kind == ShapeKind::Text);
    layer.opacity = std::clamp(Num(j, "opacity", 1.f), 0.f, 1.f);
    if (auto c = j.find("clip"); c != j.end()) {
      ShapeDesc clip;
      // An unreadable clip is logged and leaves the layer unclipped. The clip goes through the
      // same reader as a layer's shape, so it accepts the same kinds and keys.
      if (c->is_object() && ReadShape(*c, clip))
        layer.clip = clip;
      else
        Error("'clip' must be a shape object");
    }
    out.layers.push_back(std::move(layer));
  }

  std::string pack_, name_;
  const Json& packDoc_;
  Json colors_ = Json::object();
  float unit_ = kDefaultSize;
};

// Makes one sprite from the first source that has it; nullptr when there is none or it fails. A
// PNG that exists but cannot be read ends the attempt: the recipe is not used in its place.
std::unique_ptr<AtlasSprite> MakeSprite(const std::string& pack, const std::string& name, Pack& p) {
  std::unique_ptr<AtlasSprite> sprite;
  std::optional<Json> recipe;
  std::optional<RecipeReader> reader;
  // Deferred, because parsing the recipe file is the cost that a hit in the disk cache avoids.
  auto resolve = [&] {
    if (const Json* recipes = Recipes(pack, p)) {
      reader.emplace(pack, name, *recipes);
      recipe = reader->Resolve(name, 0);
    }
  };

  fs::path png = AtlasDir() / pack / (name + ".png");
  std::error_code ec;
  if (fs::is_regular_file(png, ec)) {
    resolve();
    std::string error;
    auto read = SpriteAtlas::ReadPng(png.string(), &error);
    if (!read) {
      Log::Error("Atlas " + pack + ": sprite '" + name + "': " + error);
      return nullptr;
    }
    sprite = std::make_unique<AtlasSprite>(std::move(*read));
    // A recipe beside a PNG may still give the 9-slice borders.
    if (recipe && recipe->contains("border")) {
      SpriteRecipe r;
      // A stand-alone recipe with just the border lets Read check it against the real size of the
      // PNG, which may differ from the size the recipe gives. The "rect" is there because Read
      // refuses a recipe without layers; it is never painted.
      Json borderOnly = Json::object();
      borderOnly["size"] = Json::array({sprite->width, sprite->height});
      borderOnly["border"] = (*recipe)["border"];
      borderOnly["shape"] = "rect";
      if (reader->Read(borderOnly, r)) sprite->border = r.border;
    }
  } else {
    if (!p.hasRecipeFile) return nullptr;
    // A sprite on disk was painted from this very recipe text, where its recipe resolved: the
    // recipes need not even be parsed to use it.
    const uint64_t key = SpriteCache::Key(p.recipesHash, pack, name);
    sprite = std::make_unique<AtlasSprite>();
    // A miss leaves the new sprite untouched. The recipe is then painted and stored for the next
    // run; failed recipes are not stored, so their errors are logged again in each process.
    if (!SpriteCache::Load(key, *sprite)) {
      resolve();
      if (!recipe) return nullptr;
      SpriteRecipe r;
      if (!reader->Read(*recipe, r)) return nullptr;
      *sprite = PaintSprite(r);
      SpriteCache::Store(key, *sprite);
    }
  }
  // Set for all sources alike, since neither the disk file nor the painter supplies the pack, and
  // the id must be unique within this process.
  sprite->pack = pack;
  sprite->name = name;
  sprite->id = g_nextId.fetch_add(1);
  return sprite;
}

}  // namespace

const AtlasSprite* SpriteAtlas::Load(std::string_view packName, std::string_view spriteName) {
  // Both names become parts of file paths, so they are tested before any disk access. Refused
  // names are not cached.
  if (!SafeSegment(packName) || !SafeSegment(spriteName)) return nullptr;
  std::string pack(packName), name(spriteName);
  Pack& p = GetPack(pack);
  // A stored nullptr is a hit too: a sprite known to be missing is not searched for again.
  if (auto it = p.sprites.find(name); it != p.sprites.end()) return it->second.get();
  auto sprite = MakeSprite(pack, name, p);
  // Fetched before the move empties the unique_ptr.
  const AtlasSprite* raw = sprite.get();
  p.sprites.emplace(name, std::move(sprite));
  return raw;
}

// Unlike Load this parses the recipes every time they have not been parsed yet, but it paints
// nothing, so a listed sprite may still fail to load.
std::vector<std::string> SpriteAtlas::Names(std::string_view packName) {
  std::vector<std::string> out;
  if (!SafeSegment(packName)) return out;
  std::string pack(packName);
  Pack& p = GetPack(pack);
  std::set<std::string> seen;
  if (const Json* recipes = Recipes(pack, p))
    for (auto it = (*recipes)["sprites"].begin(); it != (*recipes)["sprites"].end(); ++it)
      if (seen.insert(it.key()).second) out.push_back(it.key());
  std::vector<std::string> files;
  std::error_code ec;
  // With the error_code a pack without a PNG folder gives an empty loop instead of an exception.
  for (auto& e : fs::directory_iterator(AtlasDir() / pack, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".png") continue;
    std::string stem = e.path().stem().string();
    // A PNG that shares its name with a recipe is already listed.
    if (!seen.count(stem)) files.push_back(stem);
  }
  std::sort(files.begin(), files.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

std::vector<std::string> SpriteAtlas::Packs() {
  // The set sorts the names and merges a pack that has both a recipe file and a folder.
  std::set<std::string> packs;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(AtlasDir(), ec)) {
    std::string stem = e.path().stem().string();
    if (!SafeSegment(stem)) continue;
    if (e.is_regular_file() && e.path().extension() == ".json") packs.insert(stem);
    if (e.is_directory()) packs.insert(e.path().filename().string());
  }
  return {packs.begin(), packs.end()};
}

void SpriteAtlas::ClearCache() { PackCache().clear(); }

std::optional<AtlasSprite> SpriteAtlas::ReadPng(const std::string& file, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count and is
  // not used further.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error)
      *error = "cannot read " + file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return std::nullopt;
  }
  AtlasSprite s;
  s.width = w;
  s.height = h;
  // The cast comes first so that the product is computed in size_t and not in int.
  s.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  s.name = fs::path(file).stem().string();
  // When MakeSprite is the caller it replaces this id with a new one, so ids are unique but have
  // gaps.
  s.id = g_nextId.fetch_add(1);
  return s;
}

bool SpriteAtlas::WritePng(const AtlasSprite& sprite, const std::string& file, std::string* error) {
  // The PNG writer reads width * height * 4 bytes without knowing the buffer's length, so a
  // mismatch must be caught here.
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels.size() != static_cast<size_t>(sprite.width) * sprite.height * 4) {
    if (error) *error = "the sprite has no pixels";
    return false;
  }
  if (!stbi_write_png(file.c_str(), sprite.width, sprite.height, 4, sprite.pixels.data(), sprite.width * 4)) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace eng
