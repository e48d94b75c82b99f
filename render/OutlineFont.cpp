// 3D outline text over FTGL and fontconfig.
#include "render/OutlineFont.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <tuple>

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

struct Registry {
  std::vector<FontSpec> fonts;  // handle = index + 1
  std::map<std::tuple<std::string, float, int>, std::unique_ptr<FTFont>> glyphs;
  std::map<std::string, FcFontSet*> sorted;  // fontconfig's faces per family, best first

  ~Registry() {
    // GL objects of groups still alive are left to their contexts' teardown.
    for (auto& [file, g] : glyphs) (void)g.release();
    for (auto& [family, set] : sorted) FcFontSetDestroy(set);
  }
};

Registry& Reg() {
  static Registry r;
  return r;
}

FcFontSet* SortedFaces(const std::string& family) {
  auto& sorted = Reg().sorted;
  auto it = sorted.find(family);
  if (it != sorted.end()) return it->second;
  FcFontSet* set = nullptr;
  if (FcPattern* pat = FcPatternCreate()) {
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
    FcPatternDestroy(pat);
  }
  sorted[family] = set;
  return set;
}

bool Covers(FcPattern* face, const std::vector<char32_t>& chars) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(face, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  for (char32_t c : chars) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (!FcCharSetHasChar(cs, c)) return false;
  }
  return true;
}

std::string FirstCovering(const std::string& family, const std::vector<char32_t>& chars) {
  FcFontSet* set = SortedFaces(family);
  if (!set) return {};
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* face = set->fonts[i];
    FcBool outline = FcFalse;
    if (FcPatternGetBool(face, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    if (Covers(face, chars)) return reinterpret_cast<const char*>(file);
  }
  return {};
}

FTFont* GlyphsFor(const std::string& file, float depth, int group) {
  auto key = std::make_tuple(file, depth, group);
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
  if (f->Error() || !f->FaceSize(unsigned(kGlyphUnits))) f.reset();
  FTFont* raw = f.get();
  glyphs[key] = std::move(f);  // a failed file is remembered as null and not retried
  return raw;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char b = s[i];
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(c);
      i += len;
    } else {
      out.push_back(U'?');
      ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t c : cps) {
    if (c < 0x80) {
      s += char(c);
    } else if (c < 0x800) {
      s += char(0xC0 | (c >> 6));
      s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += char(0xE0 | (c >> 12));
      s += char(0x80 | ((c >> 6) & 0x3F));
      s += char(0x80 | (c & 0x3F));
    } else {
      s += char(0xF0 | (c >> 18));
      s += char(0x80 | ((c >> 12) & 0x3F));
      s += char(0x80 | ((c >> 6) & 0x3F));
      s += char(0x80 | (c & 0x3F));
    }
  }
  return s;
}

std::string FaceFileFor(const std::string& family, const std::string& text) {
  auto chars = DecodeUtf8(text);
  std::string file = FirstCovering(family, chars);
  if (file.empty()) file = FirstCovering("DejaVu Sans", chars);
  if (file.empty()) file = FirstCovering("DejaVu Sans", {});
  return file;
}

int32_t CreateOutlineFont(const std::string& family, float depth) {
  auto& fonts = Reg().fonts;
  if (!(depth >= 0)) depth = 0;  // negative or NaN: flat
  fonts.push_back({family, depth, {}, {}});
  return int32_t(fonts.size());
}

void DrawText3D(int32_t font, int shareGroup, const std::string& text, float x, float y,
                float z, double size, int32_t colour) {
  auto& fonts = Reg().fonts;
  if (font < 1 || size_t(font) > fonts.size() || text.empty()) return;
  FontSpec& entry = fonts[size_t(font) - 1];
  if (text != entry.lastText || entry.lastFile.empty()) {
    entry.lastText = text;
    entry.lastFile = FaceFileFor(entry.family, text);
  }
  if (entry.lastFile.empty()) return;
  FTFont* glyphs = GlyphsFor(entry.lastFile, entry.depth, shareGroup);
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
  glColor3ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF),
             GLubyte((colour >> 16) & 0xFF));
  glNormal3f(0, 0, 1);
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

void ReleaseShareGroup(int shareGroup) {
  auto& glyphs = Reg().glyphs;
  for (auto it = glyphs.begin(); it != glyphs.end();) {
    if (std::get<2>(it->first) == shareGroup)
      it = glyphs.erase(it);
    else
      ++it;
  }
}

}  // namespace orvel::font
