// GlyphFace: IPA Gothic from its known place (the host's under node, the page's copy in the
// browser), each glyph rasterised by stb_truetype and thresholded to one bit.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CLASS/SCREEN/GlyphFace.h"
#include "CLASS/SYSTEM/HostFileSystem.h"

namespace qv {

namespace {

std::string fontFileOverride;

// Where Debian's fonts-ipafont-gothic puts the fixed-pitch face; the page keeps its copy at the
// same path.
constexpr const char* kJapaneseGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// stb_truetype keeps pointers into the file's bytes, so they live with the face.
bool LoadFont(const std::string& path, std::vector<unsigned char>& bytes, stbtt_fontinfo& info) {
  std::FILE* file = OpenResolvedPath(path, "rb");
  if (file == nullptr) return false;
  bytes.clear();
  unsigned char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(file);
  const int start = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  return start >= 0 && stbtt_InitFont(&info, bytes.data(), start) != 0;
}

// The OS/2 table's Windows ascent and descent, which place the baseline as Windows does.
bool WindowsMetrics(const stbtt_fontinfo& info, int& ascent, int& descent) {
  const stbtt_uint32 os2 =
      stbtt__find_table(info.data, static_cast<stbtt_uint32>(info.fontstart), "OS/2");
  if (os2 == 0) return false;
  ascent = ttUSHORT(info.data + os2 + 74);
  descent = ttUSHORT(info.data + os2 + 76);
  return ascent + descent > 0;
}

// Each side of a stroke grows by half of a 24th of the em, the strength of FreeType's bold.
int BoldSpread(int cellPixels) { return cellPixels / 48; }

}  // namespace

struct GlyphFace::Host {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 0;
  int ascent = 0;
  int spread = 0;
};

const char* GlyphSource() { return "stb_truetype"; }

void SetFontFile(const std::string& path) { fontFileOverride = path; }

FontFileFit CheckFontFile(const std::string& path, std::string& problem) {
  if (IsFontFileNotRegular(path, problem)) return FontFileFit::NotRegular;
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info;
  if (!LoadFont(path, bytes, info)) {
    problem = "missing or not a scalable font";
    return FontFileFit::CannotOpen;
  }
  for (const JapaneseProbe& probe : kJapaneseProbes) {
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(probe.code)) != 0) continue;
    problem = MissingGlyphProblem(probe);
    return FontFileFit::LacksGlyph;
  }
  return FontFileFit::Fits;
}

bool FindJapaneseFontFile(std::string& path) {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info;
  if (!LoadFont(kJapaneseGothic, bytes, info) || stbtt_FindGlyphIndex(&info, 0x3042) == 0 ||
      stbtt_FindGlyphIndex(&info, 0x6F22) == 0) {
    return false;
  }
  path = kJapaneseGothic;
  return true;
}

GlyphFace::~GlyphFace() { Close(); }

void GlyphFace::Close() {
  delete host_;
  host_ = nullptr;
}

bool GlyphFace::Open(const QVString& face, int cellPixels, bool bold) {
  (void)face;  // every face is the one Japanese Gothic this build has
  Close();
  const std::string path = fontFileOverride.empty() ? kJapaneseGothic : fontFileOverride;
  host_ = new Host;
  if (cellPixels <= 0 || !LoadFont(path, host_->bytes, host_->info)) {
    Close();
    return false;
  }
  // The em fills the cell, which keeps a fixed pitch exact.
  host_->scale = stbtt_ScaleForMappingEmToPixels(&host_->info, static_cast<float>(cellPixels));
  int ascent = 0;
  int descent = 0;
  if (!WindowsMetrics(host_->info, ascent, descent)) {
    int lineGap = 0;
    stbtt_GetFontVMetrics(&host_->info, &ascent, &descent, &lineGap);
    descent = -descent;
  }
  if (ascent <= 0 || descent < 0) {
    ascent = 1;
    descent = 0;
  }
  host_->ascent = static_cast<int>((int64_t{cellPixels} * ascent + (ascent + descent) / 2) /
                                   (ascent + descent));
  host_->spread = bold ? BoldSpread(cellPixels) : 0;
  return true;
}

int GlyphFace::Advance(uint32_t codePoint) const {
  if (host_ == nullptr || codePoint == 0) return 0;
  const int glyph = stbtt_FindGlyphIndex(&host_->info, static_cast<int>(codePoint));
  if (glyph == 0) return 0;
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&host_->info, glyph, &advance, &bearing);
  return static_cast<int>(static_cast<float>(advance) * host_->scale + 0.5f);
}

void GlyphFace::Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                       int height) const {
  if (host_ == nullptr || codePoint == 0) return;
  const int glyph = stbtt_FindGlyphIndex(&host_->info, static_cast<int>(codePoint));
  if (glyph == 0) return;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  stbtt_GetGlyphBitmapBox(&host_->info, glyph, host_->scale, host_->scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
  stbtt_MakeGlyphBitmap(&host_->info, coverage.data(), w, h, w, host_->scale, host_->scale, glyph);
  const int spread = host_->spread;
  const int top = host_->ascent + y0;
  for (int row = 0; row < h; ++row) {
    const int y = top + row;
    if (y < 0 || y >= height) continue;
    const unsigned char* in = coverage.data() + static_cast<ptrdiff_t>(row) * w;
    uint8_t* out = bits + static_cast<ptrdiff_t>(y) * rowBytes;
    for (int col = 0; col < w; ++col) {
      if (in[col] < 128) continue;
      // A bold stroke widens by the spread on either side.
      for (int x = x0 + col - spread; x <= x0 + col + spread; ++x) {
        if (x < 0 || x >= width) continue;
        out[x >> 3] = static_cast<uint8_t>(out[x >> 3] | (0x80 >> (x & 7)));
      }
    }
  }
}

}  // namespace qv
