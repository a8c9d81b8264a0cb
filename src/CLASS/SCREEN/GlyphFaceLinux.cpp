// GlyphFace: font lookup through fontconfig and monochrome rendering through FreeType.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <cstdio>

#include "CLASS/SCREEN/GlyphFace.h"
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

namespace {

// Finds a font file, opens it with FreeType and draws single glyphs as 1-bit pixels into the
// caller's bitmap. Open takes the path from the override or, when that is empty, from fontconfig's
// ranking, then sizes the face and keeps the baseline in Host. Advance and Render work from that
// Host, and give 0 or draw nothing while it is null. The override is shared by all faces and read
// in Open, so a change reaches a face when it is next opened.
std::string fontFileOverride;

// Hinted for monochrome; embedded bitmaps would not embolden.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;

// The Japanese fixed-pitch Gothics, asked for by name before fontconfig ranks the installed
// faces: its ranking for "MS Gothic" with Japanese moves to another CJK face (a Chinese one) as
// soon as such a face is installed, and every picture of Japanese text would change with it.
constexpr const char* kJapaneseGothics[] = {"IPAGothic"};

bool CoversJapanese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (const JapaneseProbe& probe : kJapaneseProbes) {
    if (FcCharSetHasChar(chars, probe.code) != FcTrue) return false;
  }
  return true;
}

// The installed face of exactly that family that covers kana and kanji; the first by file name.
bool FindNamedFace(const char* family, std::string& path, int& index) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  bool found = false;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (!CoversJapanese(fonts->fonts[i]) ||
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    const std::string candidate = reinterpret_cast<const char*>(file);
    if (found && candidate >= path) continue;
    int faceIndex = 0;
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &faceIndex);
    path = candidate;
    index = faceIndex;
    found = true;
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  return found;
}

// The first font of fontconfig's ranking for the family that covers kana and kanji: the
// Windows Gothic names match Latin faces unless Japanese is asked for and checked.
bool FindFontFile(const std::string& family, std::string& path, int& index) {
  if (FcInit() == FcFalse) return false;
  if (family == "MS Gothic") {
    for (const char* named : kJapaneseGothics) {
      if (FindNamedFace(named, path, index)) return true;
    }
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (family != "MS Gothic") {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("MS Gothic"));
  }
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  bool found = false;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (!CoversJapanese(fonts->fonts[i]) ||
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &faceIndex);
    path = reinterpret_cast<const char*>(file);
    index = faceIndex;
    found = true;
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  return found;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define QV_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_LEAK_CHECKS 1
#endif
#endif
#if defined(QV_LEAK_CHECKS)
// fontconfig leaves parts of its parsed configuration unreachable for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

// ascent is the distance in pixels from the cell's top down to the baseline. The pointers can
// still be null when Open fails halfway, which Close allows for.
struct GlyphFace::Host {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool bold = false;
  int ascent = 0;
};

const char* GlyphSource() { return "FreeType"; }

void SetFontFile(const std::string& path) { fontFileOverride = path; }

FontFileFit CheckFontFile(const std::string& path, std::string& problem) {
  if (IsFontFileNotRegular(path, problem)) return FontFileFit::NotRegular;
  problem = "missing or not a scalable font";
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return FontFileFit::CannotOpen;
  FT_Face face = nullptr;
  FontFileFit fit = FT_New_Face(library, path.c_str(), 0, &face) == 0 && FT_IS_SCALABLE(face)
                        ? FontFileFit::Fits
                        : FontFileFit::CannotOpen;
  for (const JapaneseProbe& probe : kJapaneseProbes) {
    if (fit != FontFileFit::Fits) break;
    if (FT_Get_Char_Index(face, probe.code) == 0) {
      problem = MissingGlyphProblem(probe);
      fit = FontFileFit::LacksGlyph;
    }
  }
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return fit;
}

bool FindJapaneseFontFile(std::string& path) {
  int index = 0;
  return FindFontFile("MS Gothic", path, index);
}

GlyphFace::~GlyphFace() { Close(); }

void GlyphFace::Close() {
  if (host_ == nullptr) return;
  // The face goes before its library, because FT_Done_FreeType also destroys the faces that are
  // still open in it.
  if (host_->face != nullptr) FT_Done_Face(host_->face);
  if (host_->library != nullptr) FT_Done_FreeType(host_->library);
  delete host_;
  host_ = nullptr;
}

bool GlyphFace::Open(const QVString& face, int cellPixels, bool bold) {
  Close();
  std::string path = fontFileOverride;
  int index = 0;
  // An override skips the lookup, so the face name plays no part and the file's face 0 is used.
  if (path.empty() && !FindFontFile(HostText(face.CStr()), path, index)) return false;
  host_ = new Host;
  host_->bold = bold;
  if (FT_Init_FreeType(&host_->library) != 0) {
    host_->library = nullptr;
    Close();
    return false;
  }
  FT_Face& ft = host_->face;
  if (FT_New_Face(host_->library, path.c_str(), index, &ft) != 0 || !FT_IS_SCALABLE(ft)) {
    Close();
    return false;
  }
  FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
  // The named Gothic's em fills its cell, which keeps its fixed pitch exact (a full-width
  // character advances by the text size, a half-width one by half of it); the baseline sits
  // where the font's own Windows ascent puts it within the cell.
  int ascent = ft->ascender;
  // FreeType counts the descender as negative below the baseline; from here on both parts are
  // positive heights.
  int descent = -ft->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  // Unusable metrics put the baseline at the cell's bottom, which also keeps the divisor below
  // above zero.
  if (ascent <= 0 || descent < 0) {
    ascent = ft->units_per_EM;
    descent = 0;
  }
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(cellPixels)) != 0) {
    Close();
    return false;
  }
  // Rounds to the nearest pixel: a cell of 96 with ascent 220 and descent 36 gives (21120 + 128) /
  // 256 = 83.
  host_->ascent = static_cast<int>((int64_t{cellPixels} * ascent + (ascent + descent) / 2) /
                                   (ascent + descent));
  return true;
}

int GlyphFace::Advance(uint32_t codePoint) const {
  if (host_ == nullptr || codePoint == 0) return 0;
  FT_Face ft = host_->face;
  const FT_UInt glyph = FT_Get_Char_Index(ft, codePoint);
  FT_Fixed advance = 0;
  if (glyph == 0 || FT_Get_Advance(ft, glyph, kLoadFlags, &advance) != 0) return 0;
  // The advance is 16.16 fixed point, and adding half a pixel rounds it: 24.5 becomes 25.
  return static_cast<int>((advance + 0x8000) >> 16);
}

void GlyphFace::Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                       int height) const {
  if (host_ == nullptr || codePoint == 0) return;
  FT_Face ft = host_->face;
  const FT_UInt glyph = FT_Get_Char_Index(ft, codePoint);
  if (glyph == 0 || FT_Load_Glyph(ft, glyph, kLoadFlags) != 0) return;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
  if (host_->bold) {
    // The strength of FreeType's synthetic bold: a 24th of the em.
    FT_Outline_Embolden(&slot->outline,
                        FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 24);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch < 0) return;
  const int left = slot->bitmap_left;
  // bitmap_top counts upwards from the baseline: with an ascent of 83 and a top of 70, the first
  // bitmap row lands on row 13.
  const int top = host_->ascent - slot->bitmap_top;
  for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
    const int y = top + row;
    if (y < 0 || y >= height) continue;
    const uint8_t* in = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* out = bits + static_cast<ptrdiff_t>(y) * rowBytes;
    for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
      const int x = left + col;
      if (x < 0 || x >= width || (in[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      out[x >> 3] = static_cast<uint8_t>(out[x >> 3] | (0x80 >> (x & 7)));
    }
  }
}

}  // namespace qv
