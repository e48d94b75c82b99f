// 3D outline text over FTGL; faces chosen through fontconfig and a fixed fallback list.
#include "render/OutlineFont.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <tuple>

#include "mesh/GlyphSolid.h"
#include "scene/PackedRgb.h"
#include "scene/Utf8.h"

namespace orvel::font {
namespace {

// FTGL builds glyphs at this size; drawing scales them to the requested height.
constexpr float kGlyphUnits = 72.0f;

struct FontSpec {
  std::string family;
  float depth;
  // The face chosen for the text last drawn, so an unchanged text costs no lookup.
  std::string lastText;
  std::string lastFile;
};

// A text's glyphs as one display list: the glyph lists of the face and the steps between
// them, recorded once, so a frame replays the list instead of walking the text through
// the font again. The same GL calls in the same order as a direct drawing, so the same
// picture. Kept per face, depth (the glyph objects), share group and text; the size and
// place are applied around it.
struct TextList {
  GLuint list = 0;
  uint64_t lastUse = 0;
};
using TextKey = std::pair<const FTFont*, std::string>;

// Texts kept at most: more than every text slot a frame draws, so a scene's texts stay;
// a text not drawn for a while (one being typed) leaves when room is needed.
constexpr std::size_t kKeptTexts = 64;

class FaceCoverage;

struct Registry {
  std::vector<FontSpec> fonts;  // handle = index + 1
  // Per face file, depth, share group, and whether the glyphs keep display lists of their own.
  std::map<std::tuple<std::string, float, int, bool>, std::unique_ptr<FTFont>> glyphs;
  std::map<std::string, std::string> requested;  // fontconfig's face file per family
  std::map<std::string, std::unique_ptr<FaceCoverage>> coverage;  // per face file
  ~Registry();
  std::map<TextKey, TextList> texts;
  std::map<const FTFont*, int> groupOf;  // share group of each glyph object
  uint64_t draws = 0;
  bool cacheTexts = true;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// The faces a requested face falls back to for characters it lacks, in this order, by
// their installed paths: the same on every machine (fontconfig's own order depends on what
// else is installed) and found without any fontconfig configuration (a thumbnailer's
// sandbox has none). The package depends on both.
constexpr const char* kFallbackFaces[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The character map of a face file, opened once: which characters it has a glyph for.
class FaceCoverage {
 public:
  explicit FaceCoverage(const std::string& file) {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
  }
  ~FaceCoverage() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  FaceCoverage(const FaceCoverage&) = delete;
  FaceCoverage& operator=(const FaceCoverage&) = delete;

  bool Opened() const { return face_ != nullptr; }
  bool Covers(const std::vector<char32_t>& chars) const {
    if (!face_) return false;
    for (char32_t c : chars) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
      if (FT_Get_Char_Index(face_, FT_ULong(c)) == 0) return false;
    }
    return true;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

Registry::~Registry() {
  // GL objects of groups still alive are left to their contexts' teardown.
  for (auto& [file, g] : glyphs) (void)g.release();
}

const FaceCoverage& CoverageOf(const std::string& file) {
  auto& all = Reg().coverage;
  auto it = all.find(file);
  if (it == all.end()) it = all.emplace(file, std::make_unique<FaceCoverage>(file)).first;
  return *it->second;
}

// fontconfig's face for the family (its aliases map "Comic Sans MS" to Comic Neue); empty
// without a fontconfig configuration or an outline face.
std::string RequestedFace(const std::string& family) {
  auto& requested = Reg().requested;
  auto it = requested.find(family);
  if (it != requested.end()) return it->second;
  std::string file;
  // Without a configuration fontconfig knows no faces and would only spend time looking.
  if (FcChar8* config = FcConfigFilename(nullptr)) {
    FcStrFree(config);
    if (FcPattern* pat = FcPatternCreate()) {
      FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
      FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult res;
      if (FcPattern* face = FcFontMatch(nullptr, pat, &res)) {
        FcBool outline = FcTrue;
        FcChar8* path = nullptr;
        if ((FcPatternGetBool(face, FC_OUTLINE, 0, &outline) != FcResultMatch || outline) &&
            FcPatternGetString(face, FC_FILE, 0, &path) == FcResultMatch && path)
          file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(face);
      }
      FcPatternDestroy(pat);
    }
  }
  requested[family] = file;
  return file;
}

// Glyphs for texts kept as one display list each record no lists of their own: the text's
// list then holds its glyphs' triangles directly, drawn in a few draws instead of a list
// call and its draws for every glyph. Glyphs walked at every drawing keep their own lists.
FTFont* GlyphsFor(const std::string& file, float depth, int group, bool ownLists) {
  auto key = std::make_tuple(file, depth, group, ownLists);
  auto& glyphs = Reg().glyphs;
  auto it = glyphs.find(key);
  if (it != glyphs.end()) return it->second.get();
  std::unique_ptr<FTFont> f;
  if (depth == 0) {
    f = std::make_unique<FTPolygonFont>(file.c_str());
  } else {
    auto e = std::make_unique<FTExtrudeFont>(file.c_str());
    e->Depth(depth * kGlyphUnits);
    f = std::move(e);
  }
  f->UseDisplayList(ownLists);
  if (f->Error() || !f->FaceSize(unsigned(kGlyphUnits))) f.reset();
  FTFont* raw = f.get();
  glyphs[key] = std::move(f);  // a failed file is remembered as null and not retried
  if (raw) Reg().groupOf[raw] = group;
  return raw;
}

void DeleteTextList(TextList& t) {
  if (t.list) glDeleteLists(t.list, 1);
  t.list = 0;
}

// The display list of `text` in `glyphs`, recorded on first use; 0 if GL gives none.
GLuint TextListFor(FTFont* glyphs, const std::string& text) {
  Registry& r = Reg();
  auto& texts = r.texts;
  const TextKey key{glyphs, text};
  auto it = texts.find(key);
  if (it != texts.end()) {
    it->second.lastUse = ++r.draws;
    return it->second.list;
  }
  if (texts.size() >= kKeptTexts) {
    // Room for the new text: the one of this share group drawn longest ago leaves (ones of
    // another group can only be freed with their own context current).
    const int group = r.groupOf[glyphs];
    auto oldest = texts.end();
    for (auto t = texts.begin(); t != texts.end(); ++t)
      if (r.groupOf[t->first.first] == group &&
          (oldest == texts.end() || t->second.lastUse < oldest->second.lastUse))
        oldest = t;
    if (oldest != texts.end()) {
      DeleteTextList(oldest->second);
      texts.erase(oldest);
    }
  }
  // Glyphs are made when first met: meet them all before recording, so nothing but the
  // drawing goes into the list.
  glyphs->Advance(text.c_str());
  const GLuint list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glyphs->Render(text.c_str());
  glEndList();
  texts[key] = {list, ++r.draws};
  return list;
}

}  // namespace

std::string FaceFileFor(const std::string& family, const std::string& text) {
  const auto chars = DecodeUtf8(text);
  const std::string requested = RequestedFace(family);
  if (!requested.empty() && CoverageOf(requested).Covers(chars)) return requested;
  std::string last;  // the last fallback face there is, for text that no face covers
  for (const char* file : kFallbackFaces) {
    const FaceCoverage& face = CoverageOf(file);
    if (!face.Opened()) continue;
    if (face.Covers(chars)) return file;
    last = file;
  }
  if (!last.empty()) return last;
  return requested;
}

int32_t CreateOutlineFont(const std::string& family, float depth) {
  auto& fonts = Reg().fonts;
  if (!(depth >= 0)) depth = 0;  // negative or NaN: flat
  fonts.push_back({family, depth, {}, {}});
  return int32_t(fonts.size());
}

void DrawText3D(int32_t font, int shareGroup, const std::string& text, float x, float y, float z,
                double size, int32_t colour) {
  auto& fonts = Reg().fonts;
  if (font < 1 || size_t(font) > fonts.size() || text.empty()) return;
  FontSpec& entry = fonts[size_t(font) - 1];
  if (text != entry.lastText || entry.lastFile.empty()) {
    entry.lastText = text;
    entry.lastFile = FaceFileFor(entry.family, text);
  }
  if (entry.lastFile.empty()) return;
  FTFont* glyphs = GlyphsFor(entry.lastFile, entry.depth, shareGroup, !Reg().cacheTexts);
  if (!glyphs) return;
  const std::string clean = EncodeUtf8(DecodeUtf8(text));

  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
  glPushMatrix();
  glTranslatef(x, y, z);
  const float s = float(size) / kGlyphUnits;
  glScalef(s, s, s);
  glEnable(GL_NORMALIZE);
  // The colour reaches the material, so lit text keeps its colour.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glColor3ub(GLubyte(RedOf(colour)), GLubyte(GreenOf(colour)), GLubyte(BlueOf(colour)));
  glNormal3f(0, 0, 1);
  const GLuint list = Reg().cacheTexts ? TextListFor(glyphs, clean) : 0;
  if (list)
    glCallList(list);
  else
    glyphs->Render(clean.c_str());
  glPopMatrix();
  glPopAttrib();
  // Restoring the attributes does not replay the restored colour into a tracked material,
  // and a following glColor of that same colour may be skipped; enabling colour tracking
  // again copies the current colour into the material.
  if (glIsEnabled(GL_COLOR_MATERIAL)) {
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_COLOR_MATERIAL);
  }
}

geometry::Mesh TextMesh(int32_t font, const std::string& text, float x, float y, float z,
                        double size) {
  auto& fonts = Reg().fonts;
  if (font < 1 || size_t(font) > fonts.size() || text.empty()) return {};
  const FontSpec& entry = fonts[size_t(font) - 1];
  const std::string file = FaceFileFor(entry.family, text);
  if (file.empty()) return {};
  geometry::Mesh m = geometry::TextSolid(file, EncodeUtf8(DecodeUtf8(text)), kGlyphUnits,
                                         entry.depth * kGlyphUnits);
  // Placed and sized as DrawText3D does it: translate, then scale to the height.
  const float s = float(size) / kGlyphUnits;
  for (auto& p : m.positions) p = {x + s * p[0], y + s * p[1], z + s * p[2]};
  if (s == 0) return {};
  if (s < 0) {  // a mirror: the faces turn inside out unless the winding turns too
    for (auto& n : m.normals) n = {-n[0], -n[1], -n[2]};
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
      std::swap(m.positions[i + 1], m.positions[i + 2]);
      std::swap(m.normals[i + 1], m.normals[i + 2]);
    }
  }
  return m;
}

void KeepTextGeometry(bool on) {
  Registry& r = Reg();
  r.cacheTexts = on;
}

void ReleaseShareGroup(int shareGroup) {
  Registry& r = Reg();
  for (auto it = r.texts.begin(); it != r.texts.end();) {
    if (r.groupOf[it->first.first] == shareGroup) {
      DeleteTextList(it->second);
      it = r.texts.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = r.groupOf.begin(); it != r.groupOf.end();)
    it = it->second == shareGroup ? r.groupOf.erase(it) : std::next(it);
  auto& glyphs = r.glyphs;
  for (auto it = glyphs.begin(); it != glyphs.end();) {
    if (std::get<2>(it->first) == shareGroup)
      it = glyphs.erase(it);
    else
      ++it;
  }
}

}  // namespace orvel::font
