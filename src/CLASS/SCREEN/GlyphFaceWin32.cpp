// GlyphFace: the Japanese Gothic through GDI, each glyph as GetGlyphOutline's monochrome bitmap.
#include <windows.h>

#include <utility>
#include <vector>

#include "CLASS/SCREEN/GlyphFace.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/WideText.h"

namespace qv {

namespace {

std::string fontFileOverride;

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type,
                         LPARAM context) {
  (void)metrics;
  (void)type;
  auto* faces = reinterpret_cast<std::vector<std::pair<std::wstring, bool>>*>(context);
  // '@' names are the same faces turned for vertical text.
  if (font->lfFaceName[0] != L'@') {
    faces->emplace_back(font->lfFaceName, (font->lfPitchAndFamily & 3) == FIXED_PITCH);
  }
  return 1;
}

// The installed faces of that character set, with whether each is fixed pitch.
std::vector<std::pair<std::wstring, bool>> FacesOf(BYTE charset) {
  std::vector<std::pair<std::wstring, bool>> faces;
  HDC screen = GetDC(nullptr);
  LOGFONTW query{};
  query.lfCharSet = charset;
  EnumFontFamiliesExW(screen, &query, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, screen);
  return faces;
}

// The installed faces with Shift-JIS glyphs.
std::vector<std::pair<std::wstring, bool>> JapaneseFaces() { return FacesOf(SHIFTJIS_CHARSET); }

// The first face in after that is not in before: the one a font file just added.
std::wstring AddedFace(const std::vector<std::pair<std::wstring, bool>>& before,
                       const std::vector<std::pair<std::wstring, bool>>& after) {
  for (const auto& face : after) {
    bool seen = false;
    for (const auto& old : before) seen = seen || old.first == face.first;
    if (!seen) return face.first;
  }
  return L"";
}

// The first of kJapaneseProbes that the face has no glyph for, or null when it has them all.
const JapaneseProbe* MissingProbe(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&wanted);
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  const JapaneseProbe* missing = nullptr;
  for (const JapaneseProbe& probe : kJapaneseProbes) {
    const auto character = static_cast<wchar_t>(probe.code);
    WORD index = 0;
    if (GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        index == 0xFFFF) {
      missing = &probe;
      break;
    }
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  return missing;
}

// The named face when installed, else the first fixed-pitch Japanese face, else any Japanese face;
// a font file named by the player is added for this process and its new face comes first.
bool ChooseFace(const std::wstring& wanted, std::wstring& chosen) {
  const std::string& file = fontFileOverride;
  std::vector<std::pair<std::wstring, bool>> faces = JapaneseFaces();
  if (!file.empty()) {
    const std::wstring wide = Utf8ToWide(file);
    if (wide.empty() || AddFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr) == 0) return false;
    if (std::wstring added = AddedFace(faces, JapaneseFaces()); !added.empty()) {
      chosen = std::move(added);
      return true;
    }
  }
  for (const auto& face : faces) {
    if (face.first == wanted) {
      chosen = wanted;
      return true;
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& face : faces) {
      if (pass == 1 || face.second) {
        chosen = face.first;
        return true;
      }
    }
  }
  return false;
}

const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

}  // namespace

struct GlyphFace::Host {
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ previous = nullptr;
  int ascent = 0;
};

const char* GlyphSource() { return "GDI"; }

void SetFontFile(const std::string& path) { fontFileOverride = path; }

// GDI names a face only once it is installed: the file's face is the one its adding makes appear.
// A file whose face has the name of one installed already adds none, and that one serves.
FontFileFit CheckFontFile(const std::string& path, std::string& problem) {
  if (IsFontFileNotRegular(path, problem)) return FontFileFit::NotRegular;
  const std::wstring wide = Utf8ToWide(path);
  problem = "missing or not a scalable font";
  const std::vector<std::pair<std::wstring, bool>> before = FacesOf(DEFAULT_CHARSET);
  if (wide.empty() || AddFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr) == 0) {
    return FontFileFit::CannotOpen;
  }
  const std::wstring added = AddedFace(before, FacesOf(DEFAULT_CHARSET));
  const JapaneseProbe* missing = added.empty() ? nullptr : MissingProbe(added);
  RemoveFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr);
  if (missing == nullptr) return FontFileFit::Fits;
  problem = MissingGlyphProblem(*missing);
  return FontFileFit::LacksGlyph;
}

// On Windows the face is named, not a file: the path becomes the face's name.
bool FindJapaneseFontFile(std::string& path) {
  std::wstring chosen;
  const std::string keep = fontFileOverride;
  fontFileOverride.clear();
  const bool found = ChooseFace(L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF", chosen);
  fontFileOverride = keep;
  if (found) path = WideToUtf8(chosen);
  return found;
}

GlyphFace::~GlyphFace() { Close(); }

void GlyphFace::Close() {
  if (host_ == nullptr) return;
  if (host_->previous != nullptr) SelectObject(host_->dc, host_->previous);
  if (host_->font != nullptr) DeleteObject(host_->font);
  if (host_->dc != nullptr) DeleteDC(host_->dc);
  delete host_;
  host_ = nullptr;
}

bool GlyphFace::Open(const QVString& face, int cellPixels, bool bold) {
  Close();
  std::wstring chosen;
  if (!ChooseFace(Utf8ToWide(HostText(face.CStr())), chosen)) return false;
  host_ = new Host;
  host_->dc = CreateCompatibleDC(nullptr);
  // A negative height sizes the em, not the cell: the named Gothic's em fills its cell, which
  // keeps its fixed pitch exact in any face (a full-width character advances by the text size).
  host_->font = CreateFontW(-cellPixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                            SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DRAFT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, chosen.c_str());
  if (host_->dc == nullptr || host_->font == nullptr) {
    Close();
    return false;
  }
  host_->previous = SelectObject(host_->dc, host_->font);
  TEXTMETRICW metrics;
  if (GetTextMetricsW(host_->dc, &metrics) == 0 || metrics.tmAscent + metrics.tmDescent <= 0) {
    Close();
    return false;
  }
  // The baseline sits where the face's own ascent puts it within the cell.
  const int64_t total = metrics.tmAscent + metrics.tmDescent;
  host_->ascent = static_cast<int>((int64_t{cellPixels} * metrics.tmAscent + total / 2) / total);
  return true;
}

int GlyphFace::Advance(uint32_t codePoint) const {
  if (host_ == nullptr || codePoint == 0 || codePoint > 0xFFFF) return 0;
  const wchar_t c = static_cast<wchar_t>(codePoint);
  SIZE size;
  if (GetTextExtentPoint32W(host_->dc, &c, 1, &size) == 0) return 0;
  return size.cx;
}

void GlyphFace::Render(uint32_t codePoint, uint8_t* bits, int rowBytes, int width,
                       int height) const {
  if (host_ == nullptr || codePoint == 0 || codePoint > 0xFFFF) return;
  GLYPHMETRICS metrics;
  const DWORD size =
      GetGlyphOutlineW(host_->dc, codePoint, GGO_BITMAP, &metrics, 0, nullptr, &kIdentity);
  if (size == GDI_ERROR || size == 0) return;
  std::vector<uint8_t> glyph(size);
  if (GetGlyphOutlineW(host_->dc, codePoint, GGO_BITMAP, &metrics, size, glyph.data(),
                       &kIdentity) == GDI_ERROR) {
    return;
  }
  // Rows are top-down, each padded to four bytes.
  const int pitch = static_cast<int>((metrics.gmBlackBoxX + 31) / 32 * 4);
  const int left = metrics.gmptGlyphOrigin.x;
  const int top = host_->ascent - metrics.gmptGlyphOrigin.y;
  for (int row = 0; row < static_cast<int>(metrics.gmBlackBoxY); ++row) {
    const int y = top + row;
    if (y < 0 || y >= height || (row + 1) * pitch > static_cast<int>(size)) continue;
    const uint8_t* in = glyph.data() + static_cast<ptrdiff_t>(row) * pitch;
    uint8_t* out = bits + static_cast<ptrdiff_t>(y) * rowBytes;
    for (int col = 0; col < static_cast<int>(metrics.gmBlackBoxX); ++col) {
      const int x = left + col;
      if (x < 0 || x >= width || (in[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      out[x >> 3] = static_cast<uint8_t>(out[x >> 3] | (0x80 >> (x & 7)));
    }
  }
}

}  // namespace qv
