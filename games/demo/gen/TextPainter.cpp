// TextPainter over FreeType (grey-level rendering) and fontconfig (finding the face).
#include "TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace qv::demo {
namespace {

// Code points of UTF-8 text; a malformed or cut-off sequence becomes U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow. 0x80 to 0xBF can only continue a sequence, so 4
    // marks them as bad starts.
    const size_t extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 4;
    // Only the one byte is replaced and the next is tried as a start, so the first two bytes of a
    // cut-off three-byte character give two U+FFFD.
    if (extra == 4 || i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t c = extra == 0 ? b : (b & (0x3Fu >> extra));
    for (size_t k = 1; k <= extra; ++k) {
      // Each following byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// Fontconfig offers its nearest match when the wanted face is missing, so the family really found
// is handed back for Open to compare. Without a match the result is empty and family stays as it
// was.
std::string FindFace(std::string& family) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
  if (pattern == nullptr) return file;
  // FcFontMatch expects both substitutions to have been made on the pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* path = nullptr;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    // Both pointers lead into the match, so the text is copied before that is destroyed.
    file = reinterpret_cast<const char*>(path);
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcFini();  // only the file name is needed; the library's caches go now
  return file;
}

}  // namespace

// The face goes first, because closing the library would free it too. The null checks cover an
// Open that never ran or failed part way.
TextPainter::~TextPainter() {
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

// Has to succeed before Width or Draw, which use face_ unchecked.
bool TextPainter::Open(std::string& error) {
  std::string family;
  const std::string file = FindFace(family);
  // Another face would change every picture, so only the one the setup installs is taken.
  if (file.empty() || family != "IPAGothic") {
    error = "the font IPAGothic is not installed (Debian package fonts-ipafont-gothic)";
    return false;
  }
  if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
    error = "cannot read the font file " + file;
    return false;
  }
  return true;
}

float TextPainter::Width(const std::string& utf8, int pixelSize) {
  // A width of 0 means the same as the height.
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  float width = 0;
  for (char32_t c : Decode(utf8)) {
    // Draw skips such a character too, so measured and drawn widths agree.
    if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) != 0) continue;
    // Advances are in 64ths of a pixel: 1280 is 20 pixels.
    width += static_cast<float>(face_->glyph->advance.x) / 64.0f;
  }
  return width;
}

void TextPainter::Draw(Canvas& canvas, const std::string& utf8, float x, float baseline,
                       int pixelSize, const Colour& colour) {
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  float pen = x;
  for (char32_t c : Decode(utf8)) {
    if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
    // The slot belongs to the face and the next load overwrites it, so each glyph is blended
    // before the next is loaded.
    const FT_GlyphSlot g = face_->glyph;
    // Only the glyph's place is cut to whole pixels; the pen keeps its fraction, so rounding does
    // not add up along the line.
    const int left = static_cast<int>(pen) + g->bitmap_left;
    // bitmap_top counts upward from the baseline while rows count downward: baseline 100 and
    // bitmap_top 18 start at row 82.
    const int top = static_cast<int>(baseline) - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const unsigned char level =
            g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
        if (level != 0) {
          canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                       static_cast<float>(level) / 255.0f);
        }
      }
    }
    pen += static_cast<float>(g->advance.x) / 64.0f;
  }
}

void TextPainter::DrawCentred(Canvas& canvas, const std::string& utf8, float cx, float baseline,
                              int pixelSize, const Colour& colour) {
  Draw(canvas, utf8, cx - Width(utf8, pixelSize) / 2, baseline, pixelSize, colour);
}

}  // namespace qv::demo
